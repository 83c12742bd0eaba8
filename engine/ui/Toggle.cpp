/*
 * Keeps an on/off state and its checkmark in step: clicks and SetIsOn both write through
 * SetIsOnWithoutNotify, and enabling shows the current state again.
 */
#include "engine/ui/Toggle.h"

namespace engine::ui {

// Writing IsOn through reflection moves the checkmark but does not invoke OnValueChanged.
PIM_REFLECT(Toggle, "engine.ui.Toggle",
            .Base<Component>()
                .Property("IsOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify)
                .Field("Interactable", &Toggle::Interactable)
                .Field("Checkmark", &Toggle::Checkmark)
                .Field("OnValueChanged", &Toggle::OnValueChanged)
                .Method("SetIsOn", &Toggle::SetIsOn));

void Toggle::OnEnable() {
    ShowCheckmark();
}

void Toggle::SetIsOn(const bool on) {
    if (on == isOn) {
        return;
    }
    SetIsOnWithoutNotify(on);
    // Comes last, so listeners already see the new IsOn and checkmark.
    OnValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(const bool on) {
    isOn = on;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (GameObject* mark = Checkmark.Get()) {
        mark->SetActive(isOn);
    }
}

void Toggle::OnPointerClick(const PointerEventData& event) {
    static_cast<void>(event);
    if (Interactable) {
        SetIsOn(!isOn);
    }
}

}  // namespace engine::ui
