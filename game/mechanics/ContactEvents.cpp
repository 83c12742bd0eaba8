/*
 * Passes 2D collisions and triggers on to scene events after a layer test, and holds the impact
 * formula. Other mechanics share these helpers: the layer test also serves the bumper, the
 * collision counter and the 3D event, and the breakable uses the formula for one contact. Neither
 * event class keeps state between callbacks.
 */
#include "game/mechanics/ContactEvents.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim::Events {

// A null object fails whatever the mask, even one with all layers set, so callers can pass a
// lookup result unchecked.
bool PassesLayerTest(const std::uint32_t mask, const engine::GameObject* object) {
    if (object == nullptr) {
        return false;
    }
    return object->InLayerMask(mask);
}

// Only the speed along the normal counts, so a sliding touch adds little. A relative velocity of
// (3, -4) against a normal of (0, 1) gives 4, and the absolute value makes the normal's direction
// irrelevant.
float Collision2DEvent::Impact(const engine::physics2d::ContactPoint2D& contact) {
    return std::abs(glm::dot(contact.RelativeVelocity, contact.Normal));
}

// Contacts are summed, not averaged: two points at 4 each give 8, so a flat landing reads harder
// than the same speed on one corner. Thresholds compared with this value have to allow for that.
// No contacts give 0.
float Collision2DEvent::Impact(const engine::physics2d::Collision2D& collision) {
    float impact = 0.0F;
    for (const engine::physics2d::ContactPoint2D& contact : collision.Contacts()) {
        impact += Impact(contact);
    }
    return impact;
}

void Collision2DEvent::OnCollisionEnter2D(const engine::physics2d::Collision2D& collision) {
    if (!PassesLayerTest(TriggerMask, collision.GetGameObject())) {
        return;
    }
    engine::physics2d::Collider2D* other = collision.Collider();
    // The collider events go out before the impact ones, and within each pair the scene's own list
    // runs before the Common list.
    OnCollisionEnter2DEvent.Invoke(other);
    OnCollisionEnter2DEventCommon.Invoke(other);
    const float impact = Impact(collision);
    OnCollisionEnter2DEventWithImpact.Invoke(impact);
    OnCollisionEnter2DEventWithImpactCommon.Invoke(impact);
}

// A trigger callback brings only the collider, with no contacts to measure, so there is no impact
// event here.
void Trigger2DEvent::OnTriggerEnter2D(engine::physics2d::Collider2D& other) {
    if (!PassesLayerTest(TriggerMask, &other.GetGameObject())) {
        return;
    }
    OnTriggerEnter2DEvent.Invoke(&other);
    OnTriggerEnter2DEventCommon.Invoke(&other);
}

PIM_REFLECT(Collision2DEvent, "Pim.Events.Collision2DEvent",
            .Base<Utils::CustomComponent>()
                .Field("TriggerMask", &Collision2DEvent::TriggerMask)
                .Field("OnCollisionEnter2DEvent", &Collision2DEvent::OnCollisionEnter2DEvent)
                .Field("OnCollisionEnter2DEventCommon",
                       &Collision2DEvent::OnCollisionEnter2DEventCommon)
                .Field("OnCollisionEnter2DEventWithImpact",
                       &Collision2DEvent::OnCollisionEnter2DEventWithImpact)
                .Field("OnCollisionEnter2DEventWithImpactCommon",
                       &Collision2DEvent::OnCollisionEnter2DEventWithImpactCommon));

PIM_REFLECT(Trigger2DEvent, "Pim.Events.Trigger2DEvent",
            .Base<Utils::CustomComponent>()
                .Field("TriggerMask", &Trigger2DEvent::TriggerMask)
                .Field("OnTriggerEnter2DEvent", &Trigger2DEvent::OnTriggerEnter2DEvent)
                .Field("OnTriggerEnter2DEventCommon",
                       &Trigger2DEvent::OnTriggerEnter2DEventCommon));

}  // namespace Pim::Events
