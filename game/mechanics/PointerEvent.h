#pragma once

// PointerEvent: scene events for a finger on its object. A press raises OnPointerDownEvent and
// holds the pointer down; every physics step while it is held raises OnPointerHoldEvent; the
// release raises OnPointerUpEvent. Enabling it clears the held state, so a finger that stayed on
// the object while it was disabled gives no hold events until the next press. It takes the user
// interface's pointer events for its object, and the 3D pointer router calls PointerDown and
// PointerUp directly.
//
// Enabling it with no listener wired in the scene on any of the three events logs the warning
// "No events hooked up to PointerEvent"; it works on regardless.

#include "engine/reflect/EventHook.h"
#include "engine/ui/PointerHandlers.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Events {

class PointerEvent : public Utils::CustomComponent,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IPointerUpHandler {
public:
    engine::EventHook<> OnPointerDownEvent;
    engine::EventHook<> OnPointerUpEvent;
    engine::EventHook<> OnPointerHoldEvent;

    void PointerDown();
    void PointerUp();
    bool IsPointerDown() const { return pointerDown; }

    void OnPointerDown(const engine::ui::PointerEventData& event) override;
    void OnPointerUp(const engine::ui::PointerEventData& event) override;

    static void Reflect(engine::TypeBuilder<PointerEvent>& type);

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    bool pointerDown = false;
};

}  // namespace Pim::Events
