#include "engine/ui/Button.h"

namespace engine::ui {

PIM_REFLECT(Button, "engine.ui.Button",
            .Base<Component>()
                .Field("Interactable", &Button::Interactable)
                .Field("OnClick", &Button::OnClick)
                .Method("Press", &Button::Press));

void Button::Press() {
    if (Interactable && IsActiveAndEnabled()) {
        OnClick.Invoke();
    }
}

void Button::OnPointerClick(const PointerEventData& event) {
    static_cast<void>(event);
    Press();
}

}  // namespace engine::ui
