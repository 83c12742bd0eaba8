#pragma once

// The interface side of touch input, registered as "Pim.InputManager": it sits on a full-screen
// interface layer and hands the presses that reach no 3D object to the pointer control beside it
// (the joystick's PointerEvent, or whatever other component on its object takes pointer downs
// and ups). PointerEventForwarder passes the pointer events of other interface objects to it.
//
//   - When made it becomes Instance() (the most recently made one, until it is destroyed).
//   - When enabled it finds its pointer control, the first canvas among its children (which it
//     gives the main camera as its world camera) and that camera's pointer raycaster.
//   - Pointer down: the raycaster is asked about the pointer; a press on a 3D object is left to
//     the objects, any other goes to the control.
//   - Pointer up: always to the control, so a press that went to it always ends.
// Without a control it does nothing; without a raycaster every press goes to the control.

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/PointerRaycaster.h"
#include "game/framework/CustomComponent.h"

namespace Pim {

class UiInputManager : public Utils::CustomComponent,
                       public engine::ui::IPointerDownHandler,
                       public engine::ui::IPointerUpHandler {
public:
    static UiInputManager* Instance();

    void OnPointerDown(const engine::ui::PointerEventData& event) override;
    void OnPointerUp(const engine::ui::PointerEventData& event) override;

    engine::Component* JoystickController() const { return joystickController.Get(); }

    PIM_REFLECTABLE(UiInputManager);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Component> joystickController;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::PointerRaycaster> uiRaycaster3D;

    static engine::Ref<UiInputManager> instance;
};

// Passes the interface's pointer downs and ups on its own object to ForwardTo.
class PointerEventForwarder : public engine::Component,
                              public engine::ui::IPointerDownHandler,
                              public engine::ui::IPointerUpHandler {
public:
    engine::Ref<UiInputManager> ForwardTo;

    void OnPointerDown(const engine::ui::PointerEventData& event) override;
    void OnPointerUp(const engine::ui::PointerEventData& event) override;

    PIM_REFLECTABLE(PointerEventForwarder);
};

}  // namespace Pim
