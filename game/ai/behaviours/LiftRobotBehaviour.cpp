/*
 * Carries the character by physics instead of setting its transform. AIRoutine finds the input
 * receiver and the ground colliders, makes the handle, ties it to the body with the spring, and
 * from then on moves only the handle, so the spring does the pulling. DropHandle undoes this both
 * on release and from CleanUp; it empties the handle reference, so the second of the two calls
 * finds nothing and returns.
 */
#include "game/ai/behaviours/LiftRobotBehaviour.h"

#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Rotation.h"
#include "engine/core/routine/RoutineWaits.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SpringJoint.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ai/AIInputReceiver.h"
#include "game/ai/CharacterAI.h"
#include "game/framework/Utilities.h"
#include "game/workshop/DragHandle.h"

namespace Pim::AI {

PIM_REFLECT(LiftRobotBehaviour, "Pim.AI.LiftRobotBehaviour",
            .Base<AIBehaviour>()
                .Field("DragHandlePrefab", &LiftRobotBehaviour::DragHandlePrefab)
                .Field("GroundColliderLayers", &LiftRobotBehaviour::GroundColliderLayers)
                .Field("ShowDragHandle", &LiftRobotBehaviour::ShowDragHandle)
                .Field("LiftAboveGround", &LiftRobotBehaviour::LiftAboveGround)
                .Field("DragSpringStrength", &LiftRobotBehaviour::DragSpringStrength)
                .Field("DragSpringDamping", &LiftRobotBehaviour::DragSpringDamping));

namespace {
// How far the finger's ray looks for the ground, metres.
constexpr float GROUND_REACH = 30.0F;
}  // namespace

void LiftRobotBehaviour::DropHandle() {
    engine::GameObject* held = handle.Get();
    if (held == nullptr) {
        return;
    }
    // The spring lets go of the body first, so the pull ends here whatever moment the object
    // itself goes.
    if (auto* spring = held->GetComponent<engine::physics3d::SpringJoint>()) {
        spring->SetConnectedBody({});
    }
    engine::Destroy(*held);
    handle.Reset();
}

void LiftRobotBehaviour::CleanUp(bool isCancelled) {
    static_cast<void>(isCancelled);
    DropHandle();
}

engine::Routine LiftRobotBehaviour::AIRoutine() {
    CharacterAI* self = Character();
    if (self == nullptr) {
        co_return;
    }
    // The character can vanish during a wait, so the code after the first co_await goes through
    // this reference and no longer through self.
    const engine::Ref<CharacterAI> character(self);
    if (!receiver) {
        receiver = self->GetGameObject().GetComponentInChildren<AIInputReceiver>();
    }
    // Collected on the first run only and kept for later ones. The raycast below doesn't use this
    // list, so it still sees ground that was added afterwards.
    if (!groundCollected) {
        groundCollected = true;
        for (engine::GameObject* object :
             Utils::Utilities::FindObjectsInLayers(GroundColliderLayers)) {
            if (auto* collider = object->GetComponent<engine::physics3d::Collider>()) {
                groundColliders.emplace_back(*collider);
            }
        }
    }
    co_await engine::NextFixedUpdate{};
    engine::physics3d::Rigidbody* body = character ? character->Body() : nullptr;
    if (body == nullptr || !receiver) {
        co_return;
    }
    engine::GameObject* made = engine::InstantiateTemplate(DragHandlePrefab);
    if (made == nullptr) {
        co_return;
    }
    // Stored at once, because DropHandle can only remove what this reference holds.
    handle = made;
    // The handle becomes a sibling of the character, not a child; as a child it would move with
    // the body it is meant to pull. The local pose kept here is then overridden by the world
    // position.
    made->GetTransform().SetParent(character->GetTransform().Parent(),
                                   engine::ParentMode::KeepLocal);
    made->GetTransform().SetPosition(character->GetTransform().Position());
    if (auto* spring = made->GetComponent<engine::physics3d::SpringJoint>()) {
        spring->SetConnectedBody(engine::Ref<engine::physics3d::Rigidbody>(body));
    }
    // All three may have gone during the last wait, so they are tested before each step.
    while (handle && receiver && character) {
        const engine::Ray ray = receiver->InputRay();
        if (AIInputReceiver::IsReleased(ray)) {
            DropHandle();
            co_return;
        }
        engine::Transform& at = handle->GetTransform();
        const glm::vec3 lift = engine::math::AXIS_UP * LiftAboveGround;
        if (const auto hit =
                engine::physics3d::Physics::Raycast(ray, GROUND_REACH, GroundColliderLayers)) {
            at.SetPosition(hit->Point + lift);
        } else {
            std::optional<glm::vec3> candidate;
            for (const auto& ground : groundColliders) {
                // A ray that runs almost level never reaches the ground's height in a usable
                // distance, and dividing by its y would blow up.
                if (!ground || std::abs(ray.Direction().y) < 1e-6F) {
                    continue;
                }
                const float level = ground->GetTransform().Position().y;
                // Solves for where the ray crosses the collider's height. From y 10 with direction
                // y -0.5 to level 0 the distance is (0 - 10) / -0.5 = 20. The same ray pointing up
                // gives -20, a crossing behind the finger, which the next test drops.
                const float distance = (level - ray.Origin().y) / ray.Direction().y;
                if (distance > 0.0F) {
                    candidate = ground->GetBounds().ClosestPoint(ray.GetPoint(distance));
                }
            }
            // With no usable crossing the handle stays where the last step left it.
            if (candidate) {
                at.SetPosition(*candidate + lift);
            }
        }
        if (auto* marker = handle->GetComponent<DragHandle>()) {
            marker->ShowDragHandle = ShowDragHandle;
        }
        // Set again in each step, so a change to the fields during a lift takes effect at once.
        if (auto* spring = handle->GetComponent<engine::physics3d::SpringJoint>()) {
            spring->SetSpring(DragSpringStrength);
            spring->SetDamper(DragSpringDamping);
        }
        co_await engine::NextFixedUpdate{};
    }
}

}  // namespace Pim::AI
