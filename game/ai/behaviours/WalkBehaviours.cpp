/*
 * Moves characters over the floor. MoveToTransform and Ramble choose a point once and leave the
 * journey to WalkTo, which gives it to the agent and checks the remaining distance each frame.
 * FollowTransform renews the destination itself, because its target moves. FlockMove sets no
 * destination at all: it steers away from neighbours and walls and drives the body or the
 * transform directly, taking only speeds and acceleration from the agent.
 */
#include "game/ai/behaviours/WalkBehaviours.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Rotation.h"
#include "engine/core/routine/RoutineWaits.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ai/CharacterAI.h"
#include "game/framework/RandomUtils.h"
#include "game/framework/Utilities.h"

namespace Pim::AI {

PIM_REFLECT(FollowTransform, "Pim.AI.FollowTransform",
            .Base<AIBehaviour>()
                .Field("Follow", &FollowTransform::Follow)
                .Field("StartFollowDistance", &FollowTransform::StartFollowDistance)
                .Field("StopFollowDistance", &FollowTransform::StopFollowDistance));
PIM_REFLECT(MoveToTransform, "Pim.AI.MoveToTransform",
            .Base<AIBehaviour>()
                .Field("Tolerance", &MoveToTransform::Tolerance)
                .Field("Target", &MoveToTransform::Target));
PIM_REFLECT(Ramble, "Pim.AI.Ramble",
            .Base<AIBehaviour>()
                .Field("Distance", &Ramble::Distance)
                .Field("Tolerance", &Ramble::Tolerance));
PIM_REFLECT(FlockMove, "Pim.AI.FlockMove",
            .Base<AIBehaviour>()
                .Field("WallLayers", &FlockMove::WallLayers)
                .Field("Distance", &FlockMove::Distance)
                .Field("DistanceStdDev", &FlockMove::DistanceStdDev)
                .Field("Tolerance", &FlockMove::Tolerance));

namespace {
// Drops the height, so that characters and walls above or below push only sideways.
glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0F;
    return v;
}
}  // namespace

// The parameters are values on purpose: the routine lives on across frames, and a reference to a
// caller's temporary would dangle after the first wait. The caller isn't told how the walk ended;
// a missing agent, a refused destination and an arrival all look the same.
engine::Routine WalkTo(engine::Ref<CharacterAI> character, const glm::vec3 point,
                       const float tolerance) {
    engine::nav::NavMeshAgent* agent = character ? character->Agent() : nullptr;
    if (agent == nullptr) {
        co_return;
    }
    // LookAt leaves the agent's turning off, so without this the character could walk without
    // facing its way.
    agent->UpdateRotation = true;
    if (!agent->SetDestination(point)) {
        co_return;
    }
    // An agent destroyed on the way empties this reference and ends the walk.
    const engine::Ref<engine::nav::NavMeshAgent> walking(agent);
    while (walking && walking->RemainingDistance() > tolerance) {
        co_await engine::NextFrame{};
    }
}

engine::Routine FollowTransform::AIRoutine() {
    // Follow, set in content, wins over the state object here; MoveToTransform has it the other
    // way round.
    engine::Transform* followed = Follow.Get() != nullptr ? Follow.Get() : StateObjectTransform();
    if (followed == nullptr) {
        Warning("Nothing to follow");
        co_return;
    }
    CharacterAI* character = Character();
    engine::nav::NavMeshAgent* agent = character != nullptr ? character->Agent() : nullptr;
    if (agent == nullptr) {
        co_return;
    }
    const engine::Ref<engine::Transform> target(followed);
    const engine::Ref<engine::nav::NavMeshAgent> walker(agent);
    // Two distances keep the character from stopping and starting all the time. With a stop
    // distance of 2 and a start distance of 4, it walks until 2 remain, then stands while the
    // target wanders at 3 and sets off again at 4. The routine goes on until the target or the
    // agent disappears.
    bool following = true;
    while (target && walker) {
        if (following) {
            // A refused destination falls through to the standing branch, which tries again if the
            // target is far enough; a second refusal there waits for the next frame, so the loop
            // doesn't spin.
            if (!walker->SetDestination(target->Position())) {
                following = false;
                continue;
            }
            co_await engine::NextFrame{};
            // The agent may have gone during the wait, and the loop's own test comes only later.
            if (walker && walker->RemainingDistance() <= StopFollowDistance) {
                // Dropping the path stops the agent here; otherwise it would walk on to the last
                // destination.
                walker->ResetPath();
                following = false;
            }
        } else {
            const glm::vec3 offset = target->Position() - walker->GetTransform().Position();
            // Both sides are squared, so 4 m is compared as 16 and no root is needed.
            if (glm::dot(offset, offset) >= StartFollowDistance * StartFollowDistance &&
                walker->SetDestination(target->Position())) {
                following = true;
                continue;
            }
            co_await engine::NextFrame{};
        }
    }
}

engine::Routine MoveToTransform::AIRoutine() {
    CharacterAI* character = Character();
    engine::nav::NavMeshAgent* agent = character != nullptr ? character->Agent() : nullptr;
    if (agent == nullptr) {
        co_return;
    }
    const engine::Ref<engine::nav::NavMeshAgent> walker(agent);
    // A path can only start on the mesh, so an agent off it is moved to a nearby mesh point first,
    // with one try per frame. As long as no point is found the routine stays in this loop.
    while (walker && !walker->IsOnNavMesh()) {
        if (const auto point =
                engine::nav::NavMesh::SamplePosition(character->GetTransform().Position())) {
            walker->Warp(*point);
        }
        co_await engine::NextFrame{};
    }
    // Read after the wait above, so it is the target at the moment the walk starts. Its position
    // is then passed by value, and later moves of the target don't change the walk.
    engine::Transform* destination =
        StateObjectTransform() != nullptr ? StateObjectTransform() : Target.Get();
    if (destination == nullptr) {
        // Nowhere to go: the chain after this one expects the character to have arrived.
        character->CancelCurrentBehaviour();
        co_return;
    }
    co_await WalkTo(engine::Ref<CharacterAI>(character), destination->Position(), Tolerance);
}

engine::Routine Ramble::AIRoutine() {
    CharacterAI* character = Character();
    if (character == nullptr || character->Agent() == nullptr) {
        co_return;
    }
    engine::RandomGenerator& random = engine::Engine::Current().Random();
    const float angle = random.Range(-std::numbers::pi_v<float>, std::numbers::pi_v<float>);
    // Angle and radius are drawn separately, so points near the character come up more often than
    // an even spread over the circle would give. With Distance 10, a draw of 0.5 and an angle of a
    // quarter turn the offset is 5 m along z.
    const float radius = random.Value() * Distance;
    const glm::vec3 candidate = character->GetTransform().Position() +
                                glm::vec3(radius * std::cos(angle), 0.0F, radius * std::sin(angle));
    // The mesh point may lie up to Distance from the candidate, which itself lies up to Distance
    // away, so the goal can be as far as twice Distance in a straight line.
    const auto point = engine::nav::NavMesh::SamplePosition(candidate, Distance);
    if (!point) {
        co_return;
    }
    co_await WalkTo(engine::Ref<CharacterAI>(character), *point, Tolerance);
}

void FlockMove::Initialize() {
    // Emptied first, so a repeated call rebuilds the list; a wall listed twice would push twice as
    // hard.
    walls.clear();
    for (engine::GameObject* object : Utils::Utilities::FindObjectsInLayers(WallLayers)) {
        if (auto* collider = object->GetComponent<engine::physics3d::Collider>()) {
            walls.emplace_back(*collider);
        }
    }
}

// With a body the flock moves in physics steps, setting the body's velocity; without one in
// frames, moving the transform.
engine::Routine FlockMove::AIRoutine() {
    CharacterAI* self = Character();
    engine::nav::NavMeshAgent* agent = self != nullptr ? self->Agent() : nullptr;
    if (agent == nullptr) {
        co_return;
    }
    const engine::Ref<CharacterAI> character(self);
    const engine::Ref<engine::nav::NavMeshAgent> walker(agent);
    const engine::Ref<engine::physics3d::Rigidbody> body(self->Body());
    // Settled once, so that the kind of wait and the time step always match. If the body
    // disappears on the way, the loop keeps to physics steps and moves the transform.
    const bool stepped = body.Get() != nullptr;
    // A lambda that is a coroutine reads its capture from the lambda object, so that object has to
    // outlive the wait; as a named local of this routine it does.
    const auto wait = [stepped]() -> engine::Routine {
        if (stepped) {
            co_await engine::NextFixedUpdate{};
        } else {
            co_await engine::NextFrame{};
        }
    };
    co_await wait();
    // A body that is already moving keeps its speed; without a body the character starts from
    // rest.
    float speed = body ? glm::length(body->Velocity()) : 0.0F;
    const float mean = StateObject.Number() != nullptr ? *StateObject.Number() : Distance;
    // A draw at or below Tolerance, negative ones included, ends the routine without a move.
    const float goal = RandomUtils::NormalizedRandom(mean, DistanceStdDev);
    float travelled = 0.0F;
    const engine::GameTime& time = engine::Engine::Current().Time();
    while (character && walker && goal - travelled > Tolerance) {
        const float dt = static_cast<float>(stepped ? time.FixedDeltaTime() : time.DeltaTime());
        engine::Transform& transform = character->GetTransform();
        const glm::vec3 here = transform.Position();
        glm::vec3 sum(0.0F);
        // Adds a vector towards the neighbour with a weight of one over the squared distance: 4 at
        // 0.5 m but 0.25 at 2 m, so the closest ones dominate. Offsets of almost no length are
        // skipped, as they have no direction and would divide by zero.
        const auto push = [&sum](const glm::vec3& offset) {
            const float lengthSquared = glm::dot(offset, offset);
            if (lengthSquared > 1e-8F) {
                sum += glm::normalize(offset) / lengthSquared;
            }
        };
        for (CharacterAI* other : CharacterAI::Characters()) {
            if (other != character.Get()) {
                push(Flat(other->GetTransform().Position() - here));
            }
        }
        for (const auto& wall : walls) {
            if (wall) {
                push(Flat(wall->GetBounds().ClosestPoint(here) - here));
            }
        }
        // The sum points at the neighbours, so its opposite leads away. One character 2 m off
        // along x and a wall 1 m off along z give a sum of (0.25, 0, 1) and a heading of (-0.25,
        // 0, -1), mostly away from the wall.
        const glm::vec3 away = -sum;
        glm::quat rotation = transform.Rotation();
        // Alone, or with pushes that cancel out, the character keeps its heading and goes straight
        // on.
        if (glm::dot(away, away) > 1e-8F) {
            rotation = engine::math::RotateTowards(rotation,
                                                   engine::math::LookRotation(glm::normalize(away)),
                                                   walker->AngularSpeed * dt);
        }
        // Movement follows the limited rotation and not the wanted heading, so the character walks
        // a curve instead of sliding sideways.
        const glm::vec3 forward = rotation * glm::vec3(0.0F, 0.0F, 1.0F);
        if (engine::physics3d::Rigidbody* driven = body.Get()) {
            // Velocity and MoveRotation leave the actual motion to the physics step, so collisions
            // can still hold the body back.
            driven->SetVelocity(forward * speed);
            driven->MoveRotation(rotation);
        } else {
            transform.SetPositionAndRotation(here + forward * speed * dt, rotation);
        }
        speed = std::min(walker->Speed, speed + walker->Acceleration * dt);
        // Distance is summed from the speed and not measured from positions, so a character held
        // up by an obstacle still finishes. From rest, with an acceleration of 8 and steps of 0.02
        // s, the first pass raises the speed to 0.16 and adds 0.0032 m.
        travelled += speed * dt;
        co_await wait();
    }
}

}  // namespace Pim::AI
