#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class Graphic;

// A pressable thing: a click on its object (or on a child without a click receiver of its own)
// invokes OnClick while Interactable. A button that is not interactable still takes the click,
// so nothing below it is pressed by mistake.
//
// While it is held down (a finger down on it and still over it, or the keyboard's Enter or Space
// held on it) its TargetGraphic (the first graphic on its own object when empty) is drawn
// multiplied by PressedColor, so a child sees the press before the button acts on the release.
class Button : public Component,
               public IPointerClickHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    PIM_REFLECTABLE(Button);

    bool Interactable = true;
    EventHook<> OnClick;
    Ref<Graphic> TargetGraphic;
    Color PressedColor{0.7F, 0.7F, 0.7F, 1.0F};

    // What a click does, also for code and scripts that press the button directly.
    void Press();

    // Held down by the keyboard (the event system calls these for Enter and Space).
    void SetKeyHeld(bool held);
    // Shown as pressed now.
    bool IsPressed() const { return Interactable && ((pointerDown && pointerInside) || keyHeld); }

    void OnPointerClick(const PointerEventData& event) override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;

protected:
    void OnDisable() override;

private:
    Graphic* Target() const;
    void ShowState();

    bool pointerDown = false;
    bool pointerInside = false;
    bool keyHeld = false;
};

}  // namespace engine::ui
