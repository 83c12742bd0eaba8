#pragma once

// Internal: the Detour side of a navigation world: the mesh, its query, the crowd of agents, and
// which polygons each obstacle covers.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavWorld.h"
#include "engine/nav/detail/NavBuild.h"

namespace engine::nav {

namespace detail {

// Polygons a path query may pass through.
inline constexpr int MAX_QUERY_POLYS = 1024;
// Corners of a path that a query or a remaining distance follows.
inline constexpr int MAX_CORNERS = 256;
// Search nodes of a query: enough for a path of MAX_QUERY_POLYS.
inline constexpr int QUERY_NODES = 4096;
// An object this far (world units) from where the world last put it was moved by other code.
inline constexpr float MOVED_BY_OTHERS = 1e-3F;
// Slower than this (world units per second) an agent does not turn to face its way.
inline constexpr float TURNING_SPEED = 0.05F;

struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

struct MeshPoint {
    dtPolyRef Poly = 0;
    glm::vec3 Point{0.0F};
};

}  // namespace detail

struct NavWorld::Detour {
    detail::NavMeshPtr mesh;
    std::unique_ptr<dtNavMeshQuery, detail::QueryDeleter> query;
    std::unique_ptr<dtCrowd, detail::CrowdDeleter> crowd;
    dtQueryFilter filter;
    // Corners of the mesh's box.
    glm::vec3 low{0.0F};
    glm::vec3 high{0.0F};
    std::size_t polygons = 0;
    // Each obstacle cut into the mesh, with the polygons of its area.
    struct Cut {
        NavMeshObstacle* Obstacle = nullptr;
        std::vector<dtPolyRef> Polys;
    };
    std::vector<Cut> cuts;
    std::vector<dtPolyRef> pathScratch;

    Detour();
    // Drops the mesh, its query and its crowd.
    void Reset();
    // Takes a freshly built mesh: the query, the crowd, and the obstacles' polygons.
    void Start(detail::NavMeshPtr built, const NavWorldSettings& settings,
               const std::vector<NavMeshObstacle*>& obstacles);
    void Forget(const NavMeshObstacle& obstacle);
    void ApplyObstacles();

    // The open mesh point nearest to `point` within `reach` along each axis.
    std::optional<detail::MeshPoint> Nearest(const glm::vec3& point, const glm::vec3& reach) const;
    // The corners of the straight way through `polys` from `from` to `to`.
    std::vector<glm::vec3> StraightPath(const glm::vec3& from, const glm::vec3& to,
                                        const dtPolyRef* polys, int count) const;
    // Whether a path of `count` polygons fits an agent's corridor.
    static bool FitsCorridor(int count);
    // Starts `walker` along `polys` to `target` at once, as the crowd does when a planned path
    // arrives.
    static void SetCorridor(dtCrowdAgent& walker, dtPolyRef targetPoly, const glm::vec3& target,
                            const dtPolyRef* polys, int count);
    // Length of the way left along the walker's corridor.
    float CorridorLength(dtCrowdAgent& walker);
    static dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent, const NavWorldSettings& settings);
};

}  // namespace engine::nav
