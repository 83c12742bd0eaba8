/*
 * Turns presses and releases into scene events. The interface handlers and direct callers all end
 * in PointerDown or PointerUp, which set one held flag that FixedUpdate reads.
 */
#include "game/mechanics/PointerEvent.h"

#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim::Events {

void PointerEvent::OnEnable() {
    pointerDown = false;
    // One listener on one of the three events is enough to avoid the warning.
    if (OnPointerDownEvent.PersistentListenerCount() == 0 &&
        OnPointerUpEvent.PersistentListenerCount() == 0 &&
        OnPointerHoldEvent.PersistentListenerCount() == 0) {
        Warning("No events hooked up to PointerEvent");
    }
}

void PointerEvent::PointerDown() {
    // Set before the event, so a listener asking IsPointerDown already gets true.
    pointerDown = true;
    OnPointerDownEvent.Invoke();
}

void PointerEvent::PointerUp() {
    pointerDown = false;
    OnPointerUpEvent.Invoke();
}

void PointerEvent::OnPointerDown(const engine::ui::PointerEventData& event) {
    static_cast<void>(event);
    PointerDown();
}

void PointerEvent::OnPointerUp(const engine::ui::PointerEventData& event) {
    static_cast<void>(event);
    PointerUp();
}

void PointerEvent::FixedUpdate() {
    // Raised per physics step, so a press released before the next step gives no hold event.
    if (pointerDown) {
        OnPointerHoldEvent.Invoke();
    }
}

PIM_REFLECT(PointerEvent, "Pim.Events.PointerEvent",
            .Base<Utils::CustomComponent>()
                .Field("OnPointerDownEvent", &PointerEvent::OnPointerDownEvent)
                .Field("OnPointerUpEvent", &PointerEvent::OnPointerUpEvent)
                .Field("OnPointerHoldEvent", &PointerEvent::OnPointerHoldEvent)
                .Method("PointerDown", &PointerEvent::PointerDown)
                .Method("PointerUp", &PointerEvent::PointerUp));

}  // namespace Pim::Events
