/*
 * Runs path searches and agent movement over one built mesh tile. Start takes the mesh, sets up
 * the query and the crowd on it and lists the polygons under each obstacle; ApplyObstacles then
 * turns the obstacles' state into polygon flags, which the filter checks in searches and in the
 * crowd alike. Start writes no flags itself, so obstacles count only from the next ApplyObstacles.
 * StraightPath and CorridorLength use the query without a check and need a successful Start before
 * them.
 */
#include "engine/nav/detail/NavDetour.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"

namespace engine::nav {
namespace {

// The crowd's corridors hold fewer polygons than a query may give.
constexpr int CROWD_PATH_POLYS = 256;

float NonNegative(const float value, const float fallback) {
    return std::isfinite(value) ? std::max(value, 0.0F) : fallback;
}

}  // namespace

// A polygon passes when it has the walk flag and lacks the closed one: flags 1 pass, flags 3 (1 |
// 2) do not.
NavWorld::Detour::Detour() {
    filter.setIncludeFlags(detail::WALK_FLAG);
    filter.setExcludeFlags(detail::CLOSED_FLAG);
}

// The query and the crowd hold plain pointers into the mesh, so they go before it.
void NavWorld::Detour::Reset() {
    crowd.reset();
    query.reset();
    mesh.reset();
    cuts.clear();
    polygons = 0;
}

// Cuts are appended, so call Reset before starting again. On failure everything is dropped, and
// Nearest and ApplyObstacles then do nothing.
void NavWorld::Detour::Start(detail::NavMeshPtr built, const NavWorldSettings& settings,
                             const std::vector<NavMeshObstacle*>& obstacles) {
    mesh = std::move(built);
    query.reset(dtAllocNavMeshQuery());
    crowd.reset(dtAllocCrowd());
    if (!query || dtStatusFailed(query->init(mesh.get(), detail::QUERY_NODES)) || !crowd ||
        !crowd->init(std::max(settings.MaxAgents, 1), settings.AgentRadius, mesh.get())) {
        Log::Error("Navigation mesh: the path search could not be set up");
        Reset();
        return;
    }
    *crowd->getEditableFilter(0) = filter;

    const dtNavMesh& navMesh = *mesh;
    const dtMeshTile* tile = navMesh.getTile(0);
    low = {tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]};
    high = {tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]};
    polygons = static_cast<std::size_t>(tile->header->polyCount);

    // Each obstacle owns the polygons of its area whose middle lies in its grown box.
    for (NavMeshObstacle* obstacle : obstacles) {
        cuts.push_back(Cut{obstacle, {}});
    }
    // A polygon's reference is the tile's base with the polygon's index in the low bits.
    const dtPolyRef base = navMesh.getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        if (poly.getArea() != detail::OBSTACLE_AREA || poly.vertCount == 0) {
            continue;
        }
        glm::vec3 middle(0.0F);
        for (int v = 0; v < poly.vertCount; ++v) {
            const float* corner = &tile->verts[poly.verts[v] * 3];
            middle += glm::vec3(corner[0], corner[1], corner[2]);
        }
        middle /= static_cast<float>(poly.vertCount);
        // No break after a match: where grown boxes overlap, a polygon belongs to several cuts.
        for (Cut& cut : cuts) {
            const Bounds box = cut.Obstacle->WorldBounds();
            // With a radius of 0.5 and cells of 0.25, a box from 2 to 4 in x takes middles from
            // 1.25 to 4.75. Height has its own margins, wider below the box by the climb.
            const float grow = settings.AgentRadius + settings.CellSize;
            if (middle.x >= box.Min().x - grow && middle.x <= box.Max().x + grow &&
                middle.z >= box.Min().z - grow && middle.z <= box.Max().z + grow &&
                middle.y >= box.Min().y - settings.AgentMaxClimb - settings.CellHeight &&
                middle.y <= box.Max().y + settings.CellHeight) {
                cut.Polys.push_back(base | static_cast<dtPolyRef>(i));
            }
        }
    }
}

// Must run before the obstacle is destroyed, since ApplyObstacles calls through the pointer. The
// cut itself stays, so the next ApplyObstacles still opens its polygons again.
void NavWorld::Detour::Forget(const NavMeshObstacle& obstacle) {
    for (Cut& cut : cuts) {
        if (cut.Obstacle == &obstacle) {
            cut.Obstacle = nullptr;
        }
    }
}

void NavWorld::Detour::ApplyObstacles() {
    if (!mesh) {
        return;
    }
    // Open everything first, then close. In a single pass, an open obstacle later in the list
    // would reopen a polygon it shares with a closing one.
    for (const Cut& cut : cuts) {
        for (const dtPolyRef poly : cut.Polys) {
            mesh->setPolyFlags(poly, detail::WALK_FLAG);
        }
    }
    for (const Cut& cut : cuts) {
        if (cut.Obstacle != nullptr && cut.Obstacle->IsClosing()) {
            for (const dtPolyRef poly : cut.Polys) {
                mesh->setPolyFlags(poly, detail::WALK_FLAG | detail::CLOSED_FLAG);
            }
        }
    }
}

std::optional<detail::MeshPoint> NavWorld::Detour::Nearest(const glm::vec3& point,
                                                           const glm::vec3& reach) const {
    if (!query) {
        return std::nullopt;
    }
    detail::MeshPoint found;
    const dtStatus status =
        query->findNearestPoly(&point.x, &reach.x, &filter, &found.Poly, &found.Point.x);
    // Detour reports success with a zero reference when no polygon lies within reach, so both are
    // checked.
    if (dtStatusFailed(status) || found.Poly == 0) {
        return std::nullopt;
    }
    return found;
}

std::vector<glm::vec3> NavWorld::Detour::StraightPath(const glm::vec3& from, const glm::vec3& to,
                                                      const dtPolyRef* polys,
                                                      const int count) const {
    std::array<float, detail::MAX_CORNERS * 3> corners{};
    int cornerCount = 0;
    // The status is not read: a failed call leaves the count at 0 and gives an empty path, and a
    // way with more than MAX_CORNERS corners ends at the last one that fits.
    query->findStraightPath(&from.x, &to.x, polys, count, corners.data(), nullptr, nullptr,
                            &cornerCount, detail::MAX_CORNERS);
    std::vector<glm::vec3> path;
    path.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        path.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    }
    return path;
}

// Strictly below, as the corridor demands: 255 polygons fit, 256 do not.
bool NavWorld::Detour::FitsCorridor(const int count) {
    return count < CROWD_PATH_POLYS;
}

// Check FitsCorridor first. The corridor keeps the walker's current position, so `polys` must
// begin at the polygon it stands on.
void NavWorld::Detour::SetCorridor(dtCrowdAgent& walker, const dtPolyRef targetPoly,
                                   const glm::vec3& target, const dtPolyRef* polys,
                                   const int count) {
    walker.corridor.setCorridor(&target.x, polys, count);
    // The cached walls nearby belong to the old way; clearing them makes the crowd collect them
    // again.
    walker.boundary.reset();
    walker.partial = false;
    walker.targetRef = targetPoly;
    walker.targetPos[0] = target.x;
    walker.targetPos[1] = target.y;
    walker.targetPos[2] = target.z;
    // No path request is pending and no replan is due, so the crowd follows this corridor instead
    // of planning its own.
    walker.targetPathqRef = DT_PATHQ_INVALID;
    walker.targetReplan = false;
    walker.targetReplanTime = 0.0F;
    walker.targetState = DT_CROWDAGENT_TARGET_VALID;
}

// Sums the legs from the walker's position through the corners: from the origin by (3, 0, 0) to
// (3, 0, 4) gives 3 + 4 = 7. Without corners it is 0.
float NavWorld::Detour::CorridorLength(dtCrowdAgent& walker) {
    std::array<float, detail::MAX_CORNERS * 3> corners{};
    std::array<unsigned char, detail::MAX_CORNERS> flags{};
    std::array<dtPolyRef, detail::MAX_CORNERS> polys{};
    const int count = walker.corridor.findCorners(corners.data(), flags.data(), polys.data(),
                                                  detail::MAX_CORNERS, query.get(), &filter);
    glm::vec3 at(walker.npos[0], walker.npos[1], walker.npos[2]);
    float length = 0.0F;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 next(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
        length += glm::distance(at, next);
        at = next;
    }
    return length;
}

dtCrowdAgentParams NavWorld::Detour::ParamsOf(const NavMeshAgent& agent,
                                              const NavWorldSettings& settings) {
    dtCrowdAgentParams params{};
    // The mesh keeps only AgentRadius of room from walls, so a wider agent is cut down to it: 0.8
    // becomes 0.5 when the setting is 0.5. A NaN or infinite radius takes the setting, a negative
    // one becomes 0.01. AgentRadius itself must be at least 0.01 for the clamp to be valid.
    params.radius =
        std::clamp(NonNegative(agent.Radius, settings.AgentRadius), 0.01F, settings.AgentRadius);
    params.height = std::max(NonNegative(agent.Height, settings.AgentHeight), 0.01F);
    params.maxAcceleration = NonNegative(agent.Acceleration, 0.0F);
    params.maxSpeed = NonNegative(agent.Speed, 0.0F);
    params.collisionQueryRange = params.radius * 12.0F;
    params.pathOptimizationRange = params.radius * 30.0F;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 0;
    params.separationWeight = 2.0F;
    // Slot 0 is the filter that Start overwrites with this world's own.
    params.queryFilterType = 0;
    return params;
}

}  // namespace engine::nav
