/*
 * Turns physics contacts into interrupts of the character's state machine. The engine calls the
 * relay on the character's object, the relay raises its event, and the handler subscribed in
 * Initialize runs CheckCollision and, on a yes, asks the character to activate the interrupt.
 * CheckCollision is virtual, so the derived interrupt changes only the test and shares the rest.
 * Without a character at Initialize nothing is subscribed.
 */
#include "game/ai/CollisionInterrupt.h"

#include "engine/core/GameObject.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ai/CharacterAI.h"

namespace Pim::AI {

PIM_REFLECT(AICollisionRelay, "Pim.AI.AICollisionRelay", );
PIM_REFLECT(CollisionInterrupt, "Pim.AI.CollisionInterrupt",
            .Base<AIInterrupt>().Field("CollisionMask", &CollisionInterrupt::CollisionMask));
PIM_REFLECT(LabCollisionInterrupt, "Pim.AI.LabCollisionInterrupt", .Base<CollisionInterrupt>());

void AICollisionRelay::OnCollisionEnter(const engine::physics3d::Collision& collision) {
    entered.Invoke(collision);
}

void CollisionInterrupt::Initialize() {
    CharacterAI* character = Character();
    if (character == nullptr) {
        return;
    }
    // Interrupts on the same character share one relay, so each of them tests a collision for
    // itself.
    auto& relay = character->GetGameObject().GetOrAddComponent<AICollisionRelay>();
    // The new connection replaces the one of the machine's previous rebuild.
    subscription = relay.Entered().Subscribe([this](const engine::physics3d::Collision& collision) {
        if (CheckCollision(collision)) {
            // The character is looked up again for each collision, because the handler runs long
            // after Initialize.
            if (CharacterAI* own = Character()) {
                own->ActivateInterrupt(this);
            }
        }
    });
}

bool CollisionInterrupt::CheckCollision(const engine::physics3d::Collision& collision) {
    const engine::GameObject* other = collision.GetGameObject();
    // Each layer is one bit of the mask: layer 3 tests 1 << 3 = 8, so a mask of 8 accepts only
    // that layer and a mask of 0 accepts none. The layer must lie in 0 to 31 for the shift to be
    // defined.
    return other != nullptr && (CollisionMask & (1U << other->Layer())) != 0U;
}

bool LabCollisionInterrupt::CheckCollision(const engine::physics3d::Collision& collision) {
    // The layer mask still applies; the body test only narrows it further.
    if (!CollisionInterrupt::CheckCollision(collision)) {
        return false;
    }
    CharacterAI* character = Character();
    engine::physics3d::Rigidbody* own = character != nullptr ? character->Body() : nullptr;
    const engine::physics3d::Rigidbody* other = collision.GetRigidbody();
    return own != nullptr && own->IsKinematic() && other != nullptr && !other->IsKinematic();
}

}  // namespace Pim::AI
