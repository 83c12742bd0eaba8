#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

// An on/off switch: a click flips IsOn while Interactable. OnValueChanged gets the new state each
// time it changes (not when it is set to what it already is). The Checkmark object, when set, is
// shown exactly while the toggle is on.
class Toggle : public Component, public IPointerClickHandler {
public:
    PIM_REFLECTABLE(Toggle);

    bool Interactable = true;
    Ref<GameObject> Checkmark;
    EventHook<bool> OnValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& event) override;

protected:
    void OnEnable() override;

private:
    void ShowCheckmark();

    bool isOn = false;
};

}  // namespace engine::ui
