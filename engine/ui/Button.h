#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

// A pressable thing: a click on its object (or on a child without a click receiver of its own)
// invokes OnClick while Interactable. A button that is not interactable still takes the click,
// so nothing below it is pressed by mistake.
class Button : public Component, public IPointerClickHandler {
public:
    PIM_REFLECTABLE(Button);

    bool Interactable = true;
    EventHook<> OnClick;

    // What a click does, also for code and scripts that press the button directly.
    void Press();

    void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace engine::ui
