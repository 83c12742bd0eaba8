#pragma once

// The navigation world over Recast/Detour: one walkable mesh built from the scene's marked
// geometry, the agents that walk on it and the obstacles that close parts of it.
//
// Mesh. Every NavMeshSurface that is enabled on an active object gives triangles (NavMeshSurface.h
// says which). The mesh is built when a scene finishes loading and, after that, whenever a
// surface joined or left or an obstacle appeared or went, at the next query or frame (so a scene
// built object by object in code is also covered). Triangles that face up, no steeper than
// AgentMaxSlope, become floor an agent of AgentRadius and AgentHeight fits on; the rest of the
// geometry only blocks. Geometry is read at the build; a surface or obstacle that moves (itself
// or through a parent: a machine gliding out with its floor) has the mesh built again in the next
// frame, with the agents put back where their objects stand. Each build costs time in proportion
// to the cells of the floor, so geometry that moves all the time is better left unmarked.
// Non-finite vertices and out-of-range indices are skipped with a warning, and an area too large
// for the cell size is built with coarser cells, with a warning, so hostile content never takes
// the process's memory.
//
// Obstacles (NavMeshObstacle) are cut into the mesh at the build; switching one on or off opens
// or closes its ground at once, without a rebuild, and agents whose path crosses it plan again.
//
// Agents (NavMeshAgent) move in Update, after the components' Update callbacks and their frame
// routines and before LateUpdate, by the frame's game time: time scale 0 stops them.
//
// One world is current at a time (Current): the last one made, until it is destroyed. It adds
// itself to the engine's systems when made and removes itself when destroyed. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/IEngineSystem.h"
#include "engine/nav/NavMesh.h"

namespace engine {
class Engine;
}

namespace engine::nav {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;

struct NavWorldSettings {
    // Size of one cell of the voxel grid the floor is found on, world units across and up.
    float CellSize = 0.1F;
    float CellHeight = 0.05F;
    // The agent the floor is shaped for: space kept from walls, headroom, step height (world
    // units) and the steepest floor (degrees).
    float AgentRadius = 0.3F;
    float AgentHeight = 1.0F;
    float AgentMaxClimb = 0.3F;
    float AgentMaxSlope = 45.0F;
    // How far from a point the mesh is looked for when an agent is placed, warped or sent
    // somewhere, and for the ends of CalculatePath: world units along each axis.
    float QueryReach = 2.0F;
    // Agents walking at once; more are refused with a warning and stay off the mesh.
    int MaxAgents = 64;
    // Cells of the grid (across times deep) beyond which the cells are made coarser.
    std::size_t MaxGridCells = 4'000'000;
};

class NavWorld final : public IEngineSystem {
public:
    explicit NavWorld(Engine& engine, NavWorldSettings settings = {});
    // Lets go of every agent (they read as off the mesh), surface and obstacle, and leaves the
    // engine.
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    static NavWorld* Current();

    const NavWorldSettings& Settings() const { return settings; }

    // Builds the mesh again from the surfaces and obstacles as they are now, and puts every
    // agent back on it where it stands.
    void Rebuild();
    // Whether the mesh has at least one walkable polygon (building it first when due).
    bool HasMesh();
    // Walkable polygons of the mesh (building it first when due).
    std::size_t PolygonCount();

    // See NavMesh.h.
    std::optional<glm::vec3> SamplePosition(const glm::vec3& point,
                                            float maxDistance = ANY_DISTANCE);
    NavPath CalculatePath(const glm::vec3& from, const glm::vec3& to);

    // Raised after each build of the mesh.
    Event<>& MeshBuilt() { return meshBuilt; }

    void Update(double deltaSeconds) override;

    struct Detour;

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    friend class NavMeshSurface;

    void AddSurface(NavMeshSurface& surface);
    void RemoveSurface(NavMeshSurface& surface);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);
    void ObstacleSwitched(NavMeshObstacle& obstacle);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    // Builds the mesh when a surface or obstacle changed since the last build.
    void EnsureBuilt();
    // Whether a surface or obstacle moved since the last build.
    bool GeometryMoved() const;
    // The mesh, built first when due.
    Detour& Mesh();
    // Closes the ground of the obstacles that are on, opens the rest.
    void ApplyObstacles();

    // The agents' side (NavMeshAgent.h says what each promises).
    // Puts the agent on the mesh near `foot` (its object's position less its base offset), on
    // its old way when it had one; false when there is no mesh there or no room in the crowd.
    bool Place(NavMeshAgent& agent, const glm::vec3& foot);
    // Gives the agent a path to near `target`; false, changing nothing, when none reaches it.
    bool Plan(NavMeshAgent& agent, const glm::vec3& target);
    bool SetDestination(NavMeshAgent& agent, const glm::vec3& target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const glm::vec3& position);
    bool IsOnMesh(const NavMeshAgent& agent);
    float RemainingDistanceOf(const NavMeshAgent& agent);
    glm::vec3 VelocityOf(const NavMeshAgent& agent);

    Engine& engine;
    NavWorldSettings settings;
    std::unique_ptr<Detour> detour;
    std::vector<NavMeshSurface*> surfaces;
    std::vector<NavMeshObstacle*> obstacles;
    std::vector<NavMeshAgent*> agents;
    bool dirty = true;
    // Transform::PoseChangeCount() at the last build, and at the last look for moved geometry.
    std::uint64_t builtAt = 0;
    std::uint64_t checkedAt = 0;
    bool building = false;
    Event<> meshBuilt;
    Connection sceneLoaded;
};

}  // namespace engine::nav
