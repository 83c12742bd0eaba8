// The navigation mesh from scene geometry: floors marked in scene text, paths around walls and
// obstacles, islands that cannot be reached, the nearest mesh point from anywhere, and content
// that gives nothing usable.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/MeshFilter.h"
#include "tests/engine/nav/NavFixture.h"

namespace engine::nav {
namespace {

using testing::ExpectNear;
using testing::NavFixture;

class NavMeshBuild : public NavFixture {};

// An L of two floor slabs from scene text: a point on either is on the mesh, and the way from one
// end to the other turns the corner.
TEST_F(NavMeshBuild, FloorBoxesFromSceneTextMakeOneWalkableMesh) {
    Load(Slab("Hall", {0, 0, 0}, {10, 0.2F, 2}) + "," + Slab("Wing", {4, 0, 5}, {2, 0.2F, 8}));
    ASSERT_TRUE(World().HasMesh());

    const auto onHall = NavMesh::SamplePosition({-3, 0.5F, 0}, 1.0F);
    ASSERT_TRUE(onHall.has_value());
    ExpectNear(*onHall, glm::vec3(-3, 0, 0), 0.15F);

    const NavPath path = NavMesh::CalculatePath({-4, 0, 0}, {4, 0, 8});
    EXPECT_EQ(path.Status, PathStatus::Complete);
    ASSERT_GE(path.Corners.size(), 3U) << "the way turns the corner";
    ExpectNear(path.Corners.front(), glm::vec3(-4, 0, 0), 0.15F);
    ExpectNear(path.Corners.back(), glm::vec3(4, 0, 8), 0.15F);
    EXPECT_GT(path.Length(), glm::distance(glm::vec3(-4, 0, 0), glm::vec3(4, 0, 8)) + 0.5F);
    EXPECT_EQ(WarningCount(), 0U);
}

// A wall that only blocks (not walkable) across a room, with a gap at one end: the way goes
// through the gap, and nothing of the wall's top is floor.
TEST_F(NavMeshBuild, PathGoesAroundABlockingWall) {
    Load(Slab("Room", {0, 0, 0}, {10, 0.2F, 6}) + "," +
         R"({"name": "Wall", "transform": {"position": [0, 0.5, -0.5], "scale": [0.4, 1, 5]},
             "components": [{"type": "engine.nav.NavMeshSurface", "Walkable": false}]})");
    const NavPath path = NavMesh::CalculatePath({-3, 0, -2}, {3, 0, -2});
    ASSERT_EQ(path.Status, PathStatus::Complete);
    // The wall spans z -3..2, so the way passes z > 2 beside its end.
    float farthest = -10.0F;
    for (const glm::vec3& corner : path.Corners) {
        farthest = std::max(farthest, corner.z);
    }
    EXPECT_GT(farthest, 2.0F);
    EXPECT_GT(path.Length(), 10.0F) << "twice the slant past the wall's end, not 6 straight";
    EXPECT_FALSE(NavMesh::SamplePosition({0, 1.0F, -0.5F}, 0.3F).has_value())
        << "the wall's top is no floor";
}

// Two slabs with a gap between: the far one is found, but no path reaches it.
TEST_F(NavMeshBuild, IslandCutOffByAGapHasOnlyAPartialPath) {
    Load(Slab("Shore", {0, 0, 0}, {4, 0.2F, 4}) + "," + Slab("Island", {7, 0, 0}, {4, 0.2F, 4}));
    ASSERT_TRUE(NavMesh::SamplePosition({7, 0, 0}, 0.5F).has_value());
    const NavPath path = NavMesh::CalculatePath({0, 0, 0}, {7, 0, 0});
    EXPECT_EQ(path.Status, PathStatus::Partial);
    ASSERT_FALSE(path.Corners.empty());
    EXPECT_LT(path.Corners.back().x, 2.0F) << "the path stops at the shore's edge";
}

TEST_F(NavMeshBuild, NearestPointIsFoundFromAnyDistanceOrNotAtAll) {
    Load(Slab("Floor", {0, 0, 0}, {10, 0.2F, 4}));
    const float edge = 5.0F - World().Settings().AgentRadius;
    struct Row {
        const char* name;
        glm::vec3 point;
        float maxDistance;
        std::optional<glm::vec3> expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Row> rows = {
        {"on the floor", {1, 0, 1}, 0.5F, glm::vec3(1, 0, 1)},
        {"high above, any distance", {2, 100, 0}, ANY_DISTANCE, glm::vec3(2, 0, 0)},
        {"far to the side, any distance", {1000, 0, 0}, ANY_DISTANCE, glm::vec3(edge, 0, 0)},
        {"far below and aside", {-500, -300, 0}, ANY_DISTANCE, glm::vec3(-edge, 0, 0)},
        {"far to the side, limited", {1000, 0, 0}, 100.0F, std::nullopt},
        {"out of reach", {edge + 1.0F, 0, 0}, 0.7F, std::nullopt},
        {"in reach", {edge + 1.0F, 0, 0}, 1.3F, glm::vec3(edge, 0, 0)},
        {"not a point", {nan, 0, 0}, ANY_DISTANCE, std::nullopt},
        {"negative distance", {1, 0, 1}, -1.0F, std::nullopt},
        {"distance not a number", {1, 0, 1}, nan, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto found = NavMesh::SamplePosition(row.point, row.maxDistance);
        ASSERT_EQ(found.has_value(), row.expected.has_value());
        if (found) {
            ExpectNear(*found, *row.expected, 0.15F);
        }
    }
}

// A corridor closed by an obstacle box: switching it off opens the way at once, switching it on
// closes it again, with no rebuild in between.
TEST_F(NavMeshBuild, ObstacleSwitchedOnAndOffClosesAndOpensItsGround) {
    const auto roots = Load(Slab("Corridor", {0, 0, 0}, {12, 0.2F, 2}) + "," +
                            R"({"name": "Door", "transform": {"position": [0, 0.5, 0]},
                                "components": [{"type": "engine.nav.NavMeshObstacle",
                                                "Size": [0.5, 1, 3]}]})");
    auto* door = roots[1]->GetComponent<NavMeshObstacle>();
    ASSERT_NE(door, nullptr);
    int builds = 0;
    const Connection counting = World().MeshBuilt().Subscribe([&builds] { ++builds; });
    const auto status = [] { return NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}).Status; };

    EXPECT_EQ(status(), PathStatus::Partial) << "closed while on";
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 0.2F).has_value());
    door->SetEnabled(false);
    EXPECT_EQ(status(), PathStatus::Complete) << "open once off";
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 0.2F).has_value());
    door->SetEnabled(true);
    EXPECT_EQ(status(), PathStatus::Partial) << "closed again";
    door->GetGameObject().SetActive(false);
    EXPECT_EQ(status(), PathStatus::Complete) << "an inactive object closes nothing";
    EXPECT_EQ(builds, 1) << "switching needs no rebuild";

    // An obstacle that goes away for good has the mesh built without it.
    DestroyImmediate(door->GetGameObject());
    EXPECT_EQ(status(), PathStatus::Complete);
}

// An obstacle that starts switched off in the scene text is cut in, open, and can close.
TEST_F(NavMeshBuild, ObstacleStartingOffInSceneTextCanBeSwitchedOn) {
    const auto roots =
        Load(Slab("Corridor", {0, 0, 0}, {12, 0.2F, 2}) + "," +
             R"({"name": "Door", "components": [{"type": "engine.nav.NavMeshObstacle",
                                "Size": [0.5, 1, 3], "enabled": false}]})");
    EXPECT_EQ(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}).Status, PathStatus::Complete);
    roots[1]->GetComponent<NavMeshObstacle>()->SetEnabled(true);
    EXPECT_EQ(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}).Status, PathStatus::Partial);
}

// A machine that glides out with its floor: the mesh follows the floor once it has moved, and
// builds nothing more while it stands still.
TEST_F(NavMeshBuild, FloorMovedWithItsParentIsFollowed) {
    const auto roots = Load(R"({"name": "Machine", "children": [)" +
                            Slab("Bench", {0, 0, 0}, {4, 0.2F, 2}) + "]}");
    int builds = 0;
    const Connection counting = World().MeshBuilt().Subscribe([&builds] { ++builds; });
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 0.2F).has_value());

    roots[0]->GetTransform().SetPosition({10, 3, 0});
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 0.2F).has_value());
    const auto moved = NavMesh::SamplePosition({10, 3, 0}, 0.2F);
    ASSERT_TRUE(moved.has_value());
    ExpectNear(*moved, glm::vec3(10, 3, 0), 0.1F);
    const int afterMove = builds;
    Step(3);
    EXPECT_EQ(builds, afterMove);
}

// Geometry that gives nothing to walk on, or that could not be trusted, is reported and leaves
// the world working with whatever was usable.
TEST_F(NavMeshBuild, HostileOrEmptyGeometryIsReportedAndSurvived) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* name;
        std::vector<glm::vec3> vertices;
        std::vector<int> triangles;
        bool withGoodFloor;
        bool meshExpected;
        const char* warning;
    };
    const std::vector<Row> rows = {
        {"not-finite vertices beside a good floor",
         {{0, 0, 0}, {nan, 0, 0}, {1, inf, 0}, {0, 0, 1}},
         {0, 1, 3, 0, 3, 2},
         true,
         true,
         "skipped 2 triangles"},
        {"indices out of range beside a good floor",
         {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
         {0, 1, 7, -1, 1, 2, 0, 1},
         true,
         true,
         "skipped 2 triangles"},
        {"only walls", {{0, 0, 0}, {0, 2, 0}, {0, 0, 2}}, {0, 1, 2}, false, false, "no floor"},
        {"nothing but bad vertices",
         {{nan, nan, nan}, {0, 0, 0}, {1, 0, 0}},
         {0, 1, 2},
         false,
         false,
         "no usable triangles"},
        {"a floor too large for fine cells",
         {{-1e6F, 0, -1e6F}, {-1e6F, 0, 1e6F}, {1e6F, 0, -1e6F}},
         {0, 1, 2},
         false,
         true,
         "too large"},
        {"a floor too tall for fine cells",
         {{-5, 0, -5}, {-5, 0, 5}, {5, 0, -5}, {0, 1e6F, 0}, {0, 1e6F, 0.1F}, {0.1F, 1e6F, 0}},
         {0, 1, 2, 3, 4, 5},
         false,
         true,
         "too tall"},
    };
    // Coarse cells come sooner, so the too-large rows build quickly.
    NavWorldSettings settings;
    settings.MaxGridCells = 40'000;
    RemakeWorld(settings);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogSink().Clear();
        std::vector<Ref<GameObject>> made;
        if (row.withGoodFloor) {
            made = Load(Slab("Floor", {10, 0, 0}, {4, 0.2F, 4}));
        }
        GameObject& odd = GameObject::Create("Odd");
        auto& filter = odd.AddComponent<render::MeshFilter>();
        filter.SetVertices(row.vertices);
        filter.SetTriangles(row.triangles);
        odd.AddComponent<NavMeshSurface>();
        made.emplace_back(&odd);

        EXPECT_EQ(World().HasMesh(), row.meshExpected);
        const auto warnings = ::testing::PrintToString(LogSink().Messages(LogLevel::Warning));
        EXPECT_NE(warnings.find(row.warning), std::string::npos) << warnings;
        EXPECT_EQ(World().HasMesh(), row.meshExpected) << "the same answer without a rebuild";
        if (row.withGoodFloor) {
            EXPECT_TRUE(NavMesh::SamplePosition({10, 0, 0}, 0.5F).has_value());
        }
        for (Ref<GameObject>& object : made) {
            DestroyImmediate(*object);
        }
    }
}

// No surface at all is an ordinary scene without navigation: nothing is found, nothing is said.
TEST_F(NavMeshBuild, NoSurfacesMeansNoMeshAndNoComplaint) {
    EXPECT_FALSE(World().HasMesh());
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}).has_value());
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}).Status, PathStatus::None);
    EXPECT_EQ(WarningCount(), 0U);
}

}  // namespace
}  // namespace engine::nav
