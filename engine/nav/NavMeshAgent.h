#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine::nav {

// A character that walks on the navigation mesh: given a destination, it plans a path around
// walls and the obstacles that are on, and moves its object along it each frame (NavWorld.h says
// when), speeding up by Acceleration to Speed, slowing down as it arrives, and giving way to the
// other agents.
//
// Enabling the agent puts it on the mesh point under (or nearest within a short reach of) its
// object's position and moves the object there; when there is none, the agent is off the mesh
// (IsOnNavMesh false), does not move, and refuses destinations with a warning. Disabling takes it
// off and forgets its path. Code that moves the object itself while the agent is on (an animation,
// a drag) puts the agent where the object now is, as Warp would; the destination is kept.
//
// The object stands BaseOffset above the mesh surface. With UpdateRotation the agent turns the
// object about world up to face where it walks, by at most AngularSpeed degrees per second;
// without it the rotation is left to other code.
//
// Content: "engine.nav.NavMeshAgent" with the fields below and "enabled". Field changes are taken
// up in the next frame.
class NavMeshAgent final : public Component {
public:
    PIM_REFLECTABLE(NavMeshAgent);

    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    // Top speed, world units per second.
    float Speed = 3.5F;
    // Fastest turn when UpdateRotation is on, degrees per second.
    float AngularSpeed = 120.0F;
    // Change of speed, world units per second squared.
    float Acceleration = 8.0F;
    // The agent stops this far (world units along the path) from its destination.
    float StoppingDistance = 0.0F;
    // Size of the agent among other agents, world units (at most the world's AgentRadius).
    float Radius = 0.3F;
    float Height = 1.0F;
    // Height of the object above the mesh surface, world units.
    float BaseOffset = 0.0F;
    bool UpdateRotation = true;

    // Plans a path to the mesh point nearest to `target` and starts along it. True when the path
    // reaches that point; false, and no path, when the agent is off the mesh, the target is nowhere
    // near the mesh, or it lies on ground the agent cannot reach (an island, a room closed by an
    // obstacle).
    bool SetDestination(const glm::vec3& target);
    // Forgets the path: the agent slows to a stop where it is.
    void ResetPath();
    // Puts the agent and its object at the mesh point nearest to `position` within a short reach,
    // forgetting the path. False, and nothing moves, when there is no mesh there.
    bool Warp(const glm::vec3& position);

    bool IsOnNavMesh() const;
    // Whether it has a path (SetDestination succeeded and ResetPath, Warp or a disable has not
    // come since). The path stays after arrival.
    bool HasPath() const;
    // World units along the path from the agent to the end of its path; 0 without a path.
    float RemainingDistance() const;
    // The end of the path (on the mesh), or the agent's own position without one.
    glm::vec3 Destination() const;
    // How the agent moves now, world units per second.
    glm::vec3 Velocity() const;
    // Length of Velocity().
    float CurrentSpeed() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;

    // The object's position less the base offset: where the agent stands.
    glm::vec3 ObjectFoot() const;

    class NavWorld* world = nullptr;
    // The agent's slot among the world's walking agents, or -1 while off the mesh.
    int slot = -1;
    bool hasPath = false;
    glm::vec3 destination{0.0F};
    // Where the world last put the object, to notice when other code moves it.
    glm::vec3 placedAt{0.0F};
};

}  // namespace engine::nav
