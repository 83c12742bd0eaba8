/*
 * Passes control of the robot's pose between its rigid body and its navigation agent.
 * TurnOffRobotPhysics brings the robot to the floor, freezes the body and only then enables the
 * agent; TurnOnRobotPhysics disables the agent before it frees the body, so the two don't drive
 * one transform together. WaitUntilStationary changes neither and just watches the body's speed,
 * which makes it fit between a release and the return to the floor.
 */
#include "game/ai/behaviours/RobotPhysicsBehaviours.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Interpolation.h"
#include "engine/core/math/Rotation.h"
#include "engine/core/routine/RoutineWaits.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ai/CharacterAI.h"

namespace Pim::AI {

PIM_REFLECT(TurnOffRobotPhysics, "Pim.AI.TurnOffRobotPhysics",
            .Base<AIBehaviour>().Field("AnimateBackToFloor",
                                       &TurnOffRobotPhysics::AnimateBackToFloor));
PIM_REFLECT(TurnOnRobotPhysics, "Pim.AI.TurnOnRobotPhysics", .Base<AIBehaviour>());
PIM_REFLECT(WaitUntilStationary, "Pim.AI.WaitUntilStationary", .Base<AIBehaviour>());

namespace {
// How far from the robot a mesh point is looked for, metres.
constexpr float FLOOR_SEARCH = 10.0F;
// At or below this speed (metres per second) a body counts as at rest.
constexpr float AT_REST = 0.01F;

using engine::physics3d::RigidbodyConstraints;
// Upright on the floor: no vertical motion and no tipping over either horizontal axis.
constexpr RigidbodyConstraints ON_THE_FLOOR = RigidbodyConstraints::FreezePositionY |
                                              RigidbodyConstraints::FreezeRotationX |
                                              RigidbodyConstraints::FreezeRotationZ;
}  // namespace

engine::Routine TurnOffRobotPhysics::AIRoutine() {
    CharacterAI* self = Character();
    if (self == nullptr) {
        co_return;
    }
    const engine::Ref<CharacterAI> character(self);
    const auto point =
        engine::nav::NavMesh::SamplePosition(self->GetTransform().Position(), FLOOR_SEARCH);
    // A missing mesh point skips only the animation; the handover below still runs.
    if (!point) {
        Warning("Couldn't find a position on the navmesh to put robot");
    } else {
        engine::Transform& transform = self->GetTransform();
        // The start pose is saved and each frame is worked out from it, so rounding errors don't
        // add up along the way.
        const glm::vec3 startPosition = transform.Position();
        const glm::quat startRotation = transform.Rotation();
        const float turn = engine::Engine::Current().Random().Range(-180.0F, 180.0F);
        // With the turn on the left of the product its axis is the world's up; on the right it
        // would be the robot's own up, which may be tilted after a fall.
        const glm::quat goalRotation =
            engine::math::AngleAxis(turn, engine::math::AXIS_UP) * startRotation;
        const engine::GameTime& time = engine::Engine::Current().Time();
        const double start = time.FixedTime();
        const float duration = AnimateBackToFloor.Duration;
        // A duration of zero skips the loop, so the division below never meets it.
        while (character && time.FixedTime() - start < static_cast<double>(duration)) {
            // At 0.25 s of a 0.5 s duration progress is 0.5; without a curve t is the same and the
            // robot is halfway.
            const float progress = static_cast<float>((time.FixedTime() - start) / duration);
            const float t =
                AnimateBackToFloor.Curve ? AnimateBackToFloor.Curve->Evaluate(progress) : progress;
            // Neither the position nor the rotation clamps t, so a curve may overshoot: a value of
            // 1.1 goes a tenth past the goal before the curve comes back.
            character->GetTransform().SetPositionAndRotation(
                startPosition + (*point - startPosition) * t,
                engine::math::SlerpUnclamped(startRotation, goalRotation, t));
            co_await engine::NextFrame{};
        }
    }
    // The loop also ends when the character disappears, and then there is nothing left to hand
    // over.
    if (!character) {
        co_return;
    }
    if (engine::physics3d::Rigidbody* body = character->Body()) {
        // Made kinematic before the agent is enabled, so that forces no longer move the robot once
        // the agent steers it.
        body->SetIsKinematic(true);
        body->SetConstraints(ON_THE_FLOOR);
    }
    if (engine::nav::NavMeshAgent* agent = character->Agent()) {
        agent->SetEnabled(true);
    }
}

engine::Routine TurnOnRobotPhysics::AIRoutine() {
    CharacterAI* character = Character();
    if (character == nullptr) {
        co_return;
    }
    if (engine::nav::NavMeshAgent* agent = character->Agent()) {
        // The agent takes a destination only while it is enabled and on the mesh. Its own position
        // as the goal ends the current walk before it is switched off.
        if (agent->IsActiveAndEnabled() && agent->IsOnNavMesh()) {
            agent->SetDestination(character->GetTransform().Position());
        }
        agent->SetEnabled(false);
    }
    if (engine::physics3d::Rigidbody* body = character->Body()) {
        body->SetIsKinematic(false);
        body->SetConstraints(RigidbodyConstraints::None);
    }
    co_return;
}

engine::Routine WaitUntilStationary::AIRoutine() {
    CharacterAI* self = Character();
    engine::physics3d::Rigidbody* found = self != nullptr ? self->Body() : nullptr;
    if (found == nullptr) {
        co_return;
    }
    const engine::Ref<engine::physics3d::Rigidbody> body(found);
    while (true) {
        // The wait comes before the first test: a body just let go in mid-air still has zero
        // velocity and would count as at rest before physics had moved it.
        co_await engine::NextFixedUpdate{};
        // Only linear speed counts, so a body spinning on the spot passes as stationary. A body
        // that has gone also ends the wait.
        if (!body || glm::length(body->Velocity()) <= AT_REST) {
            co_return;
        }
    }
}

}  // namespace Pim::AI
