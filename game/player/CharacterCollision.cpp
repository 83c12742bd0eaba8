/*
 * Routes the start of a 2D collision to the effect components on the robot and its children.
 * OnEnable gathers them, and OnCollisionEnter2D turns each contact into an impact with ImpactOf
 * and offers it to each of them in turn.
 */
#include "game/player/CharacterCollision.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/player/CharacterCollisionEvent.h"

namespace Pim {

PIM_REFLECT(CharacterCollision, "Pim.CharacterCollision",
            .Base<Utils::CustomComponent>()
                .Field("CollisionLayers", &CharacterCollision::CollisionLayers)
                .Field("MaxCollisionImpact", &CharacterCollision::MaxCollisionImpact));

float CharacterCollision::ImpactOf(float normalSpeed) const {
    // The sign is dropped because the normal may point either way: with the default maximum of 10,
    // a speed of -5 gives 0.5 and 25 gives 1.
    return std::clamp(std::abs(normalSpeed / MaxCollisionImpact), 0.0F, 1.0F);
}

void CharacterCollision::OnEnable() {
    // Cleared first, or switching the component off and on would list each event twice and fire it
    // twice.
    events.clear();
    for (CharacterCollisionEvent* event :
         GetGameObject().GetComponentsInChildren<CharacterCollisionEvent>(
             engine::IncludeInactive::Yes)) {
        events.emplace_back(*event);
    }
}

void CharacterCollision::OnCollisionEnter2D(const engine::physics2d::Collision2D& collision) {
    const engine::GameObject* other = collision.GetGameObject();
    if (other == nullptr) {
        return;
    }
    if (!other->InLayerMask(CollisionLayers)) {
        return;
    }
    const int layer = other->Layer();
    // Contacts are judged one by one, so a collision with two contact points can fire the same
    // event twice.
    for (const engine::physics2d::ContactPoint2D& contact : collision.Contacts()) {
        const float impact = ImpactOf(glm::dot(contact.RelativeVelocity, contact.Normal));
        // A firing may destroy an event (an effect that clears the robot): re-read each Ref.
        for (const engine::Ref<CharacterCollisionEvent>& event : events) {
            if (CharacterCollisionEvent* answer = event.Get();
                answer && answer->Answers(impact, layer)) {
                answer->InvokeEvent(impact, contact.Point, contact.Normal);
            }
        }
    }
}

}  // namespace Pim
