/*
 * Folds pointer and keyboard events into three flags and repaints the target's tint from IsPressed
 * after each change. Acting is separate: a click goes straight to Press, which checks Interactable
 * and the active state itself. The flags decide only the look, so Press also works from code with
 * no pointer involved.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Graphic.h"

namespace engine::ui {

PIM_REFLECT(Button, "engine.ui.Button",
            .Base<Component>()
                .Field("Interactable", &Button::Interactable)
                .Field("OnClick", &Button::OnClick)
                .Field("TargetGraphic", &Button::TargetGraphic)
                .Field("PressedColor", &Button::PressedColor)
                .Method("Press", &Button::Press));

void Button::Press() {
    if (Interactable && IsActiveAndEnabled()) {
        OnClick.Invoke();
    }
}

void Button::SetKeyHeld(const bool held) {
    keyHeld = held;
    ShowState();
}

void Button::OnPointerClick(const PointerEventData& event) {
    static_cast<void>(event);
    Press();
}

void Button::OnPointerDown(const PointerEventData& event) {
    static_cast<void>(event);
    pointerDown = true;
    // A press counts as inside at once, so the tint shows even when no enter event came first.
    pointerInside = true;
    ShowState();
}

void Button::OnPointerUp(const PointerEventData& event) {
    static_cast<void>(event);
    pointerDown = false;
    ShowState();
}

void Button::OnPointerEnter(const PointerEventData& event) {
    static_cast<void>(event);
    pointerInside = true;
    ShowState();
}

void Button::OnPointerExit(const PointerEventData& event) {
    static_cast<void>(event);
    pointerInside = false;
    ShowState();
}

void Button::OnDisable() {
    // A button switched off mid-press (its menu closed by the press) comes back unpressed.
    pointerDown = false;
    pointerInside = false;
    keyHeld = false;
    // Must follow the resets above, so that IsPressed is false and the tint returns to white.
    ShowState();
}

Graphic* Button::Target() const {
    if (Graphic* target = TargetGraphic.Get()) {
        return target;
    }
    return GetComponent<Graphic>();
}

void Button::ShowState() {
    if (Graphic* target = Target()) {
        // White is the neutral factor, since the tint multiplies the graphic's colour.
        target->StateTint = IsPressed() ? PressedColor : Color::White();
    }
}

}  // namespace engine::ui
