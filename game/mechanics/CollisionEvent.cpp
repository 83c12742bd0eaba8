/*
 * Forwards the start of a 3D collision to scene listeners after a layer test, which also drops a
 * collision whose other object is null.
 */
#include "game/mechanics/CollisionEvent.h"

#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/mechanics/ContactEvents.h"

namespace Pim::Events {

void CollisionEvent::OnEnable() {
    // Checked at each enabling, so the warning can come more than once; the event is still raised
    // afterwards for listeners added by code.
    if (OnCollisionEnterEvent.PersistentListenerCount() == 0) {
        Warning("No listeners hooked up to event");
    }
}

void CollisionEvent::OnCollisionEnter(const engine::physics3d::Collision& collision) {
    if (!PassesLayerTest(TriggerMask, collision.GetGameObject())) {
        return;
    }
    OnCollisionEnterEvent.Invoke(collision);
}

PIM_REFLECT(CollisionEvent, "Pim.Events.CollisionEvent",
            .Base<Utils::CustomComponent>()
                .Field("TriggerMask", &CollisionEvent::TriggerMask)
                .Field("OnCollisionEnterEvent", &CollisionEvent::OnCollisionEnterEvent));

}  // namespace Pim::Events
