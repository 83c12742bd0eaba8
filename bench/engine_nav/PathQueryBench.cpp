// What a path query through the navigation world costs over Detour's own calls. The figure is a
// ratio against a baseline measured in the same run, the sides taking turns in rounds
// (bench/BenchRatio.h):
//   path: NavMesh::CalculatePath across a 24 x 24 room with a comb of walls to wind through,
//         between eight pairs of points in turn, over a bare dtNavMeshQuery on a mesh built from
//         the same triangles by the same builder, making the calls the wrapper makes (the
//         nearest polygon of each end, the polygon path, its corners): what the checks of the
//         input, the look for moved geometry and the corner list add (target <= 1.2).

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <array>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/vec3.hpp>

#include "bench/BenchRatio.h"
#include "bench/QuietEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/detail/NavBuild.h"

namespace {

constexpr int PAIR_COUNT = 8;
constexpr int WALL_COUNT = 7;

// The floor, and walls across it from alternate sides, each leaving a gap at one end.
void BuildRoom() {
    engine::GameObject& floor = engine::GameObject::Create("Floor");
    floor.GetTransform().SetPosition({0, -0.1F, 0});
    floor.GetTransform().SetLocalScale({24, 0.2F, 24});
    floor.AddComponent<engine::nav::NavMeshSurface>();
    for (int i = 0; i < WALL_COUNT; ++i) {
        engine::GameObject& wall = engine::GameObject::Create("Wall");
        const float x = -9.0F + static_cast<float>(i) * 3.0F;
        const float z = (i % 2 == 0) ? 2.0F : -2.0F;
        wall.GetTransform().SetPosition({x, 0.5F, z});
        wall.GetTransform().SetLocalScale({0.3F, 1.0F, 20.0F});
        wall.AddComponent<engine::nav::NavMeshSurface>().Walkable = false;
    }
}

glm::vec3 From(const int i) {
    return {-11.0F, 0.0F, -10.0F + static_cast<float>(i) * 2.5F};
}
glm::vec3 To(const int i) {
    return {11.0F, 0.0F, 10.0F - static_cast<float>(i) * 2.5F};
}

void WorldCalculatePath(benchmark::State& state) {
    engine::Engine engine(bench::QuietEngineSettings());
    engine::nav::NavWorld world(engine);
    BuildRoom();
    engine.Step(1.0 / 60.0);
    long step = 0;
    std::size_t corners = 0;
    for (auto _ : state) {
        const int pair = static_cast<int>(step % PAIR_COUNT);
        const engine::nav::NavPath path = engine::nav::NavMesh::CalculatePath(From(pair), To(pair));
        corners += path.Corners.size();
        benchmark::DoNotOptimize(path.Corners.data());
        ++step;
    }
    if (corners == 0) {
        state.SkipWithError("no path was found");
    }
}

void DetourFindPath(benchmark::State& state) {
    engine::Engine engine(bench::QuietEngineSettings());
    const engine::nav::NavWorldSettings settings;
    engine::nav::detail::NavMeshPtr mesh;
    {
        engine::nav::NavWorld world(engine, settings);
        BuildRoom();
        engine::nav::detail::BuildInput input;
        std::size_t dropped = 0;
        for (auto* surface : engine::FindObjectsOfType<engine::nav::NavMeshSurface>()) {
            const auto triangles = surface->WorldTriangles();
            input.Add(triangles.Vertices, triangles.Indices, surface->Walkable, dropped);
        }
        mesh = engine::nav::detail::BuildNavMesh(input, settings).Mesh;
    }
    if (!mesh) {
        state.SkipWithError("the mesh was not built");
        return;
    }
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query(dtAllocNavMeshQuery(),
                                                                     dtFreeNavMeshQuery);
    query->init(mesh.get(), 4096);
    dtQueryFilter filter;
    filter.setIncludeFlags(engine::nav::detail::WALK_FLAG);
    filter.setExcludeFlags(engine::nav::detail::CLOSED_FLAG);
    const float reach[3] = {settings.QueryReach, settings.QueryReach, settings.QueryReach};
    std::vector<dtPolyRef> polys(1024);
    std::array<float, 256 * 3> straight{};
    long step = 0;
    std::size_t corners = 0;
    for (auto _ : state) {
        const int pair = static_cast<int>(step % PAIR_COUNT);
        const glm::vec3 from = From(pair);
        const glm::vec3 to = To(pair);
        dtPolyRef start = 0;
        dtPolyRef end = 0;
        float startPoint[3];
        float endPoint[3];
        query->findNearestPoly(&from.x, reach, &filter, &start, startPoint);
        query->findNearestPoly(&to.x, reach, &filter, &end, endPoint);
        int count = 0;
        query->findPath(start, end, startPoint, endPoint, &filter, polys.data(), &count,
                        static_cast<int>(polys.size()));
        int cornerCount = 0;
        query->findStraightPath(startPoint, endPoint, polys.data(), count, straight.data(), nullptr,
                                nullptr, &cornerCount, 256);
        corners += static_cast<std::size_t>(cornerCount);
        benchmark::DoNotOptimize(straight.data());
        ++step;
    }
    if (corners == 0) {
        state.SkipWithError("no path was found");
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::Comparisons comparisons({
        {{"WorldCalculatePath", WorldCalculatePath},
         {"DetourFindPath", DetourFindPath},
         "a path query across a room of walls",
         1.2},
    });
    return comparisons.Run(argc, argv);
}
