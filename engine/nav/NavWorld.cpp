/*
 * Keeps a navigation mesh in step with the scene and walks a Detour crowd over it. Surfaces and
 * obstacles that join or leave set `dirty`, moved ones are found by their transform stamps, and
 * queries and Update go through Mesh(), which rebuilds first when either is the case. A rebuild
 * replaces the crowd, so every agent is placed again. An agent's `slot` is its index in the crowd,
 * -1 while it is off the mesh; `placedAt` is the foot position last recorded for it, by which
 * Update notices moves made by other code.
 */
#include "engine/nav/NavWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Rotation.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/detail/NavBuild.h"
#include "engine/nav/detail/NavDetour.h"

namespace engine::nav {
namespace {

// Cleared by a world's destructor only while it still points at that world, so destroying an older
// one leaves the newer one current.
NavWorld* current = nullptr;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Adds `member` to `list` unless it is there; true when it was not.
template <class T>
bool AddOnce(std::vector<T*>& list, T& member) {
    if (std::find(list.begin(), list.end(), &member) != list.end()) {
        return false;
    }
    list.push_back(&member);
    return true;
}

}  // namespace

// Components enabled before the world existed are picked up here. `dirty` starts out true, so
// AddAgent only records where each agent stands; the first EnsureBuilt builds the mesh and places
// them.
NavWorld::NavWorld(Engine& engine, const NavWorldSettings settings)
    : engine(engine), settings(settings), detour(std::make_unique<Detour>()) {
    current = this;
    engine.AddSystem(*this);
    // A scene's surfaces are all enabled by the time it has loaded: build then, so the cost lands
    // in the loading frame rather than in the first frame that walks.
    sceneLoaded =
        engine.Scenes().SceneLoaded().Subscribe([this](Scene&, LoadMode) { EnsureBuilt(); });
    for (NavMeshSurface* surface : FindObjectsOfType<NavMeshSurface>(IncludeInactive::No)) {
        if (surface->IsActiveAndEnabled()) {
            AddSurface(*surface);
        }
    }
    // No enabled check, unlike the other two loops: the box of an obstacle that is switched off is
    // cut into the mesh too, so that it can be closed later without a rebuild.
    for (NavMeshObstacle* obstacle : FindObjectsOfType<NavMeshObstacle>(IncludeInactive::No)) {
        AddObstacle(*obstacle);
    }
    for (NavMeshAgent* agent : FindObjectsOfType<NavMeshAgent>(IncludeInactive::No)) {
        if (agent->IsActiveAndEnabled()) {
            AddAgent(*agent);
        }
    }
}

// The members hold plain pointers back to this world, and the slots belong to a crowd that dies
// with it, so both are cleared before the memory goes.
NavWorld::~NavWorld() {
    engine.RemoveSystem(*this);
    for (NavMeshAgent* agent : agents) {
        agent->world = nullptr;
        agent->slot = -1;
        agent->hasPath = false;
    }
    for (NavMeshSurface* surface : surfaces) {
        surface->world = nullptr;
    }
    for (NavMeshObstacle* obstacle : obstacles) {
        obstacle->world = nullptr;
    }
    if (current == this) {
        current = nullptr;
    }
}

NavWorld* NavWorld::Current() {
    return current;
}

// Callers still have to check `crowd` or `query` for null: a build can end without a mesh.
NavWorld::Detour& NavWorld::Mesh() {
    EnsureBuilt();
    return *detour;
}

void NavWorld::EnsureBuilt() {
    // Rebuild moves agents and may set off other code; a query made from there must not start a
    // second build inside the first.
    if (building) {
        return;
    }
    // The look at every member and its parents is made only when some transform has changed since
    // the last look. With `checkedAt` at 40 and the counter still at 40 it is skipped; at 41 it
    // runs once and `checkedAt` becomes 41.
    if (!dirty && Transform::PoseChangeCount() != checkedAt) {
        dirty = GeometryMoved();
        checkedAt = Transform::PoseChangeCount();
    }
    if (dirty) {
        Rebuild();
    }
}

// Compares with `builtAt`, not with the counter as a whole: walking agents raise the counter, but
// that matters only if a surface, an obstacle or one of their parents carries a newer stamp. After
// a build at 50, a parent stamped 53 makes the surfaces below it count as moved.
bool NavWorld::GeometryMoved() const {
    // Any move of an object or a parent stamps that transform past the count of the last build.
    const auto moved = [this](const Component& member) {
        for (const Transform* t = &member.GetTransform(); t != nullptr; t = t->Parent()) {
            if (t->PoseChangeStamp() > builtAt) {
                return true;
            }
        }
        return false;
    };
    return std::any_of(surfaces.begin(), surfaces.end(),
                       [&](const NavMeshSurface* s) { return moved(*s); }) ||
           std::any_of(obstacles.begin(), obstacles.end(),
                       [&](const NavMeshObstacle* o) { return moved(*o); });
}

// 1. Gather the surfaces' triangles and the obstacles' boxes; 2. build; 3. set up the queries
// and the crowd on the new mesh; 4. close the ground of the obstacles that are on; 5. put every
// agent back where its object stands, on its old way when it had one.
void NavWorld::Rebuild() {
    building = true;
    // Both are set before the geometry is read, so a member that joins or moves during the build
    // counts as newer than it.
    dirty = false;
    builtAt = Transform::PoseChangeCount();
    for (NavMeshAgent* agent : agents) {
        // The old slots mean nothing in the next crowd. `hasPath` and `destination` are kept,
        // since Place uses them to plan the old way again.
        agent->slot = -1;
    }
    detour->Reset();

    detail::BuildInput input;
    std::size_t dropped = 0;
    for (const NavMeshSurface* surface : surfaces) {
        const NavMeshSurface::Triangles triangles = surface->WorldTriangles();
        input.Add(triangles.Vertices, triangles.Indices, surface->Walkable, dropped);
    }
    if (dropped > 0) {
        Log::Warning("Navigation mesh: skipped " + std::to_string(dropped) +
                     " triangles with vertices that are not finite or indices out of range");
    }
    // Boxes go in whether the obstacle is on or off; ApplyObstacles below decides which ground is
    // closed.
    for (NavMeshObstacle* obstacle : obstacles) {
        input.Obstacles.push_back(obstacle->WorldBounds());
    }
    if (!surfaces.empty()) {
        detail::BuildResult built = detail::BuildNavMesh(input, settings);
        for (const std::string& warning : built.Warnings) {
            Log::Warning("Navigation mesh from " + std::to_string(surfaces.size()) +
                         " surfaces: " + warning);
        }
        // Without a mesh there is no crowd, and Place below does no more than record where each
        // agent stands.
        if (built.Mesh) {
            detour->Start(std::move(built.Mesh), settings, obstacles);
            ApplyObstacles();
        }
    }
    for (NavMeshAgent* agent : agents) {
        Place(*agent, agent->ObjectFoot());
    }
    // Putting the agents down moved their objects, not the geometry.
    checkedAt = Transform::PoseChangeCount();
    // Cleared before the event, so a listener that changes a surface and then queries gets a fresh
    // build.
    building = false;
    meshBuilt.Invoke();
}

bool NavWorld::HasMesh() {
    return Mesh().crowd != nullptr;
}

std::size_t NavWorld::PolygonCount() {
    return Mesh().polygons;
}

std::optional<glm::vec3> NavWorld::SamplePosition(const glm::vec3& point, const float maxDistance) {
    Detour& d = Mesh();
    // Written as a negated comparison so that a NaN distance is refused along with negative ones.
    if (d.query == nullptr || !Finite(point) || !(maxDistance >= 0.0F)) {
        return std::nullopt;
    }
    glm::vec3 reach(maxDistance);
    // An infinite reach is replaced by a finite one for each axis. With the point at x 12 and a
    // mesh from 0 to 10, the larger gap is 12, and the extra 1 makes 13, which covers -1 to 25.
    if (!std::isfinite(maxDistance)) {
        // Far enough to take in the whole mesh from the point.
        reach = glm::max(glm::abs(point - d.low), glm::abs(point - d.high)) + 1.0F;
    }
    const auto nearest = d.Nearest(point, reach);
    // The search covers a box, the limit is a radius: with `maxDistance` 1, a point 0.9 away along
    // both x and z lies in the box but is 1.27 away, and is refused.
    if (!nearest || glm::distance(nearest->Point, point) > maxDistance) {
        return std::nullopt;
    }
    return nearest->Point;
}

NavPath NavWorld::CalculatePath(const glm::vec3& from, const glm::vec3& to) {
    Detour& d = Mesh();
    NavPath path;
    if (d.query == nullptr || !Finite(from) || !Finite(to)) {
        return path;
    }
    const glm::vec3 reach(settings.QueryReach);
    const auto start = d.Nearest(from, reach);
    const auto end = d.Nearest(to, reach);
    if (!start || !end) {
        return path;
    }
    // Plan uses the same scratch buffer, so its contents hold only until the next path search.
    std::vector<dtPolyRef>& polys = d.pathScratch;
    polys.resize(detail::MAX_QUERY_POLYS);
    int count = 0;
    const dtStatus status =
        d.query->findPath(start->Poly, end->Poly, &start->Point.x, &end->Point.x, &d.filter,
                          polys.data(), &count, static_cast<int>(polys.size()));
    if (dtStatusFailed(status) || count == 0) {
        return path;
    }
    // When the goal cannot be reached, findPath gives the way to the polygon nearest to it, so the
    // last polygon tells the cases apart. A path cut off by the buffer size also ends elsewhere
    // and counts as partial.
    path.Status = polys[static_cast<std::size_t>(count - 1)] == end->Poly ? PathStatus::Complete
                                                                          : PathStatus::Partial;
    path.Corners = d.StraightPath(start->Point, end->Point, polys.data(), count);
    return path;
}

// First brings the crowd up to date with the objects, then steps it, then writes the walkers'
// positions back to the objects.
void NavWorld::Update(const double deltaSeconds) {
    Detour& d = Mesh();
    if (d.crowd == nullptr) {
        return;
    }
    for (NavMeshAgent* agent : agents) {
        const glm::vec3 foot = agent->ObjectFoot();
        // Other code moved the object (or an off-mesh agent's object came near the mesh).
        if (glm::distance(foot, agent->placedAt) > detail::MOVED_BY_OTHERS) {
            // The walker is taken out and added anew at the object's position. Place records
            // `foot` even when it fails, so an agent off the mesh is tried again only after its
            // object moves or the mesh is rebuilt, not in every frame.
            if (agent->slot >= 0) {
                d.crowd->removeAgent(agent->slot);
                agent->slot = -1;
            }
            Place(*agent, foot);
        }
        if (agent->slot >= 0) {
            // Handed over each frame, so changed agent fields take effect without a setter.
            const dtCrowdAgentParams params = d.ParamsOf(*agent, settings);
            d.crowd->updateAgentParameters(agent->slot, &params);
        }
    }
    const auto dt = static_cast<float>(deltaSeconds);
    // Stops on zero, negative and NaN time. It comes after the loop above, so objects moved by
    // other code are placed even while game time stands still.
    if (!(dt > 0.0F)) {
        return;
    }
    d.crowd->update(dt, nullptr);
    for (NavMeshAgent* agent : agents) {
        if (agent->slot < 0) {
            continue;
        }
        const dtCrowdAgent* walker = d.crowd->getAgent(agent->slot);
        const glm::vec3 foot(walker->npos[0], walker->npos[1], walker->npos[2]);
        Transform& transform = agent->GetTransform();
        transform.SetPosition(foot + glm::vec3(0.0F, agent->BaseOffset, 0.0F));
        // Without this, the next Update would take the crowd's own step for a move by other code
        // and place the agent again.
        agent->placedAt = foot;
        // Height is left out so that agents stay upright on slopes. Slow walkers keep their
        // rotation, since a tiny velocity gives no steady direction. The turn is capped per step:
        // an `AngularSpeed` of 120 with `dt` 0.05 allows 6.
        const glm::vec3 heading(walker->vel[0], 0.0F, walker->vel[2]);
        if (agent->UpdateRotation && glm::length(heading) > detail::TURNING_SPEED) {
            transform.SetRotation(math::RotateTowards(
                transform.Rotation(), math::LookRotation(heading), agent->AngularSpeed * dt));
        }
        // The target must be valid because RemainingDistanceOf otherwise gives the straight line,
        // which could stop an agent behind a wall close to its goal. Resetting the target ends
        // that state, so the brake is not applied again each frame.
        if (agent->hasPath && agent->StoppingDistance > 0.0F &&
            walker->targetState == DT_CROWDAGENT_TARGET_VALID &&
            RemainingDistanceOf(*agent) <= agent->StoppingDistance) {
            // Close enough: the agent brakes here and keeps its destination.
            d.crowd->resetMoveTarget(agent->slot);
        }
    }
}

// ---- Members ----

void NavWorld::AddSurface(NavMeshSurface& surface) {
    // A surface belongs to one world at a time. The old world goes first, because its removal sets
    // `surface.world` to null.
    if (surface.world != nullptr && surface.world != this) {
        surface.world->RemoveSurface(surface);
    }
    if (AddOnce(surfaces, surface)) {
        dirty = true;
    }
    surface.world = this;
}

// Only marks the mesh; agents keep walking on the old one until the next query or frame builds it
// anew.
void NavWorld::RemoveSurface(NavMeshSurface& surface) {
    if (std::erase(surfaces, &surface) > 0) {
        dirty = true;
    }
    surface.world = nullptr;
}

void NavWorld::AddObstacle(NavMeshObstacle& obstacle) {
    if (obstacle.world != nullptr && obstacle.world != this) {
        obstacle.world->RemoveObstacle(obstacle);
    }
    if (AddOnce(obstacles, obstacle)) {
        dirty = true;
    }
    obstacle.world = this;
}

void NavWorld::RemoveObstacle(NavMeshObstacle& obstacle) {
    if (std::erase(obstacles, &obstacle) > 0) {
        dirty = true;
        // Detour was given the obstacles at Start, and this one may be gone before the rebuild
        // that is now due.
        detour->Forget(obstacle);
    }
    obstacle.world = nullptr;
}

void NavWorld::ObstacleSwitched(NavMeshObstacle& obstacle) {
    // Every obstacle's ground is set again: polygons may lie under more than one.
    static_cast<void>(obstacle);
    // A due rebuild sets all obstacle ground itself, and the present mesh may not have this
    // obstacle's box cut into it yet.
    if (!dirty) {
        ApplyObstacles();
    }
}

void NavWorld::ApplyObstacles() {
    detour->ApplyObstacles();
}

void NavWorld::AddAgent(NavMeshAgent& agent) {
    // The other world has to free the slot in its own crowd while the agent still holds the
    // number, so this comes before the resets below.
    if (agent.world != nullptr && agent.world != this) {
        agent.world->RemoveAgent(agent);
    }
    agent.world = this;
    AddOnce(agents, agent);
    agent.hasPath = false;
    agent.slot = -1;
    // Placed at once when the mesh is up to date; otherwise by the build that is due.
    if (!dirty) {
        Place(agent, agent.ObjectFoot());
    } else {
        agent.placedAt = agent.ObjectFoot();
    }
}

void NavWorld::RemoveAgent(NavMeshAgent& agent) {
    // Goes to `detour` directly instead of Mesh(): an agent that leaves must not set off a build.
    if (agent.slot >= 0 && detour->crowd != nullptr) {
        detour->crowd->removeAgent(agent.slot);
    }
    agent.slot = -1;
    agent.hasPath = false;
    agent.world = nullptr;
    std::erase(agents, &agent);
}

// ---- Agents ----

bool NavWorld::Place(NavMeshAgent& agent, const glm::vec3& foot) {
    agent.placedAt = foot;
    Detour& d = *detour;
    if (d.crowd == nullptr || !Finite(foot)) {
        return false;
    }
    const auto nearest = d.Nearest(foot, glm::vec3(settings.QueryReach));
    if (!nearest) {
        return false;
    }
    const dtCrowdAgentParams params = d.ParamsOf(agent, settings);
    const int slot = d.crowd->addAgent(&nearest->Point.x, &params);
    // Negative when the crowd is full; the agent then stays a member without a slot.
    if (slot < 0) {
        Log::Warning("NavMeshAgent stays off the mesh: the navigation world takes " +
                         std::to_string(settings.MaxAgents) + " agents",
                     &agent);
        return false;
    }
    agent.slot = slot;
    // The foot has been snapped to the mesh, so the snapped point is what Update must compare
    // with.
    agent.placedAt = nearest->Point;
    agent.GetTransform().SetPosition(nearest->Point + glm::vec3(0.0F, agent.BaseOffset, 0.0F));
    // Needs the slot set above, as Plan refuses agents without one. A destination that can no
    // longer be reached is given up.
    if (agent.hasPath && !Plan(agent, agent.destination)) {
        agent.hasPath = false;
    }
    return true;
}

bool NavWorld::Plan(NavMeshAgent& agent, const glm::vec3& target) {
    Detour& d = *detour;
    if (agent.slot < 0 || !Finite(target)) {
        return false;
    }
    dtCrowdAgent* walker = d.crowd->getEditableAgent(agent.slot);
    const auto end = d.Nearest(target, glm::vec3(settings.QueryReach));
    if (!end) {
        return false;
    }
    std::vector<dtPolyRef>& polys = d.pathScratch;
    polys.resize(detail::MAX_QUERY_POLYS);
    int count = 0;
    const dtStatus status =
        d.query->findPath(walker->corridor.getFirstPoly(), end->Poly, walker->npos, &end->Point.x,
                          &d.filter, polys.data(), &count, static_cast<int>(polys.size()));
    if (dtStatusFailed(status) || count == 0) {
        return false;
    }
    // A full buffer ends the path early although the goal may well be reachable, so this is no
    // refusal. If the search ran to its end and still stopped at another polygon, there is no way
    // there.
    const bool cutShort = dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    if (!cutShort && polys[static_cast<std::size_t>(count - 1)] != end->Poly) {
        return false;
    }
    if (cutShort || !Detour::FitsCorridor(count)) {
        // Longer than a corridor holds: the crowd plans it over the next frames.
        d.crowd->requestMoveTarget(agent.slot, end->Poly, &end->Point.x);
    } else {
        // A short path goes straight into the walker's corridor, with no wait for the crowd's own
        // planning.
        d.SetCorridor(*walker, end->Poly, end->Point, polys.data(), count);
    }
    // Keeps the point on the mesh, not the one asked for; a rebuild plans to it again.
    agent.destination = end->Point;
    return true;
}

bool NavWorld::SetDestination(NavMeshAgent& agent, const glm::vec3& target) {
    EnsureBuilt();
    if (agent.slot < 0) {
        Log::Warning("SetDestination needs an agent that is on a navigation mesh", &agent);
        return false;
    }
    if (Plan(agent, target)) {
        agent.hasPath = true;
        return true;
    }
    // Plan leaves the old path alone when it fails, so it is dropped here and the agent does not
    // walk on to an earlier goal.
    ResetPath(agent);
    return false;
}

void NavWorld::ResetPath(NavMeshAgent& agent) {
    if (agent.slot >= 0 && detour->crowd != nullptr) {
        detour->crowd->resetMoveTarget(agent.slot);
    }
    agent.hasPath = false;
}

bool NavWorld::Warp(NavMeshAgent& agent, const glm::vec3& position) {
    Detour& d = Mesh();
    // Checked before anything changes, so a warp to a place without mesh nearby leaves the agent
    // where it is, with its path.
    if (d.crowd == nullptr || !Finite(position) ||
        !d.Nearest(position, glm::vec3(settings.QueryReach))) {
        return false;
    }
    if (agent.slot >= 0) {
        d.crowd->removeAgent(agent.slot);
        agent.slot = -1;
    }
    // Must come before Place, which would otherwise plan the way to the old destination again.
    agent.hasPath = false;
    return Place(agent, position);
}

bool NavWorld::IsOnMesh(const NavMeshAgent& agent) {
    Detour& d = Mesh();
    // A slot is not enough: the crowd marks a walker invalid when it finds no polygon for it any
    // more.
    return agent.slot >= 0 && d.crowd != nullptr &&
           d.crowd->getAgent(agent.slot)->state == DT_CROWDAGENT_STATE_WALKING;
}

float NavWorld::RemainingDistanceOf(const NavMeshAgent& agent) {
    Detour& d = Mesh();
    // Zero also stands for "no path", so it does not by itself mean that the agent has arrived.
    if (!agent.hasPath || agent.slot < 0 || d.crowd == nullptr) {
        return 0.0F;
    }
    dtCrowdAgent* walker = d.crowd->getEditableAgent(agent.slot);
    const glm::vec3 from(walker->npos[0], walker->npos[1], walker->npos[2]);
    if (walker->targetState != DT_CROWDAGENT_TARGET_VALID) {
        // Stopped short, or planning again: as the crow flies.
        return glm::distance(from, agent.destination);
    }
    return d.CorridorLength(*walker);
}

glm::vec3 NavWorld::VelocityOf(const NavMeshAgent& agent) {
    // Reads the last crowd step as it is and, unlike the other agent queries, never builds the
    // mesh.
    if (agent.slot < 0 || detour->crowd == nullptr) {
        return glm::vec3(0.0F);
    }
    const float* v = detour->crowd->getAgent(agent.slot)->vel;
    return {v[0], v[1], v[2]};
}

}  // namespace engine::nav
