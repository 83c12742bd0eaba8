/*
 * The component's side of a walking agent: it joins the current NavWorld when enabled, leaves it
 * when disabled or destroyed, and passes requests and queries on to it. Nothing here sets world,
 * slot or destination; NavWorld does that as a friend. Without a world, each call falls back to a
 * harmless answer such as false or zero.
 */
#include "engine/nav/NavMeshAgent.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavWorld.h"

namespace engine::nav {

PIM_REFLECT(NavMeshAgent, "engine.nav.NavMeshAgent",
            .Base<Component>()
                .Field("Speed", &NavMeshAgent::Speed)
                .Field("AngularSpeed", &NavMeshAgent::AngularSpeed)
                .Field("Acceleration", &NavMeshAgent::Acceleration)
                .Field("StoppingDistance", &NavMeshAgent::StoppingDistance)
                .Field("Radius", &NavMeshAgent::Radius)
                .Field("Height", &NavMeshAgent::Height)
                .Field("BaseOffset", &NavMeshAgent::BaseOffset)
                .Field("UpdateRotation", &NavMeshAgent::UpdateRotation)
                .Method("ResetPath", &NavMeshAgent::ResetPath));

// Covers an agent destroyed while a world still refers to it.
NavMeshAgent::~NavMeshAgent() {
    if (world != nullptr) {
        world->RemoveAgent(*this);
    }
}

void NavMeshAgent::OnEnable() {
    if (NavWorld* found = NavWorld::Current()) {
        found->AddAgent(*this);
    }
}

void NavMeshAgent::OnDisable() {
    if (world != nullptr) {
        world->RemoveAgent(*this);
    }
}

// The offset is taken along world y, however the object is turned: at height 2.0 with a BaseOffset
// of 0.5, the foot is at 1.5.
glm::vec3 NavMeshAgent::ObjectFoot() const {
    return GetTransform().Position() - glm::vec3(0.0F, BaseOffset, 0.0F);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (world == nullptr) {
        Log::Warning("SetDestination needs an agent that is on a navigation mesh", this);
        return false;
    }
    return world->SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
    if (world != nullptr) {
        world->ResetPath(*this);
    }
    // Cleared here as well, so the path is forgotten even without a world.
    hasPath = false;
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    return world != nullptr && world->Warp(*this, position);
}

bool NavMeshAgent::IsOnNavMesh() const {
    return world != nullptr && world->IsOnMesh(*this);
}

// The flag alone is not enough: without a slot the agent is off the mesh and has no path to
// follow.
bool NavMeshAgent::HasPath() const {
    return hasPath && slot >= 0;
}

float NavMeshAgent::RemainingDistance() const {
    return world != nullptr ? world->RemainingDistanceOf(*this) : 0.0F;
}

// The fallback is the object's position with BaseOffset included, while a real destination lies on
// the mesh.
glm::vec3 NavMeshAgent::Destination() const {
    return HasPath() ? destination : GetTransform().Position();
}

glm::vec3 NavMeshAgent::Velocity() const {
    return world != nullptr ? world->VelocityOf(*this) : glm::vec3(0.0F);
}

float NavMeshAgent::CurrentSpeed() const {
    return glm::length(Velocity());
}

}  // namespace engine::nav
