/*
 * Connects a component to the running Engine: changes of its enabled flag go to the lifecycle, and
 * routine calls go to the scheduler with the component as owner. IsActiveAndEnabled is the shared
 * gate for starting routines and for delivering contacts and application events. The destructor
 * withdraws the component from both services, and the functions at the end let physics worlds
 * reach its protected contact hooks.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/core/routine/RoutineScheduler.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
    // Normally the lifecycle has already let go of this component; a component freed with its
    // tree without callbacks (added while the tree was being destroyed) still has to leave.
    if (gameObject == nullptr) {
        // Never attached, so it cannot own a routine either: StartRoutine refuses a component
        // without an object.
        return;
    }
    // CurrentOrNull, because a component can outlive the engine, and Current asserts that one is
    // running.
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->lifecycle->Forget(*this);
        engine->routines->StopAllOwnedBy(this);
    }
}

Transform& Component::GetTransform() const {
    return gameObject->GetTransform();
}

void Component::SetEnabled(bool enable) {
    if (enabled == enable) {
        return;
    }
    // Stored before Refresh, so that IsActiveAndEnabled already answers with the new value there.
    // Before attachment only the flag changes, and no engine is needed.
    enabled = enable;
    if (gameObject != nullptr) {
        Engine::Current().lifecycle->Refresh(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    // The null test must stay ahead of the calls through gameObject. The component's own
    // destruction mark and its object's are both checked, since either one rules out further
    // callbacks.
    return enabled && gameObject != nullptr && !beingDestroyed && !gameObject->IsBeingDestroyed() &&
           gameObject->ActiveInHierarchy();
}

std::string_view Component::ObjectName() const {
    return gameObject != nullptr ? std::string_view(gameObject->Name()) : std::string_view();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("cannot start a routine on a component that is not active and enabled", this);
        return {};
    }
    return Engine::Current().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // With no engine running there is nothing to stop, so this does nothing instead of asserting.
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->Routines().Stop(handle);
    }
}

void Component::StopAllRoutines() {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->Routines().StopAllOwnedBy(this);
    }
}

namespace detail {

// Component befriends this struct, which is what allows these calls to protected hooks. They
// dispatch virtually, so the concrete type's override runs.
void ContactCalls::CollisionEnter2D(Component& to, const physics2d::Collision2D& collision) {
    to.OnCollisionEnter2D(collision);
}
void ContactCalls::CollisionStay2D(Component& to, const physics2d::Collision2D& collision) {
    to.OnCollisionStay2D(collision);
}
void ContactCalls::CollisionExit2D(Component& to, const physics2d::Collision2D& collision) {
    to.OnCollisionExit2D(collision);
}
void ContactCalls::TriggerEnter2D(Component& to, physics2d::Collider2D& other) {
    to.OnTriggerEnter2D(other);
}
void ContactCalls::TriggerStay2D(Component& to, physics2d::Collider2D& other) {
    to.OnTriggerStay2D(other);
}
void ContactCalls::TriggerExit2D(Component& to, physics2d::Collider2D& other) {
    to.OnTriggerExit2D(other);
}
void ContactCalls::CollisionEnter(Component& to, const physics3d::Collision& collision) {
    to.OnCollisionEnter(collision);
}
void ContactCalls::CollisionStay(Component& to, const physics3d::Collision& collision) {
    to.OnCollisionStay(collision);
}
void ContactCalls::CollisionExit(Component& to, const physics3d::Collision& collision) {
    to.OnCollisionExit(collision);
}
void ContactCalls::TriggerEnter(Component& to, physics3d::Collider& other) {
    to.OnTriggerEnter(other);
}
void ContactCalls::TriggerStay(Component& to, physics3d::Collider& other) {
    to.OnTriggerStay(other);
}
void ContactCalls::TriggerExit(Component& to, physics3d::Collider& other) {
    to.OnTriggerExit(other);
}

}  // namespace detail

}  // namespace engine
