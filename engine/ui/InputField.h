#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class Text;

// A one-line text box a child types a name into. The text is UTF-8 and is edited in whole code
// points: InsertText appends what the keyboard typed (the input service forwards text input
// through the event system to the focused field), Backspace removes the last code point, so
// letters such as "Å" and emoji come and go whole. CharacterLimit counts code points (0: none);
// text past it is cut. Control characters and broken UTF-8 in typed text are dropped; text set
// by code (SetText) is kept as given, apart from the limit.
//
// OnValueChanged gets the new text after each change; OnSubmit gets it when the enter key is
// pressed (Submit). The TextComponent, when set, shows the text; the Placeholder object, when
// set, is shown while the text is empty.
class InputField : public Component, public IPointerClickHandler {
public:
    PIM_REFLECTABLE(InputField);

    int CharacterLimit = 0;
    bool Interactable = true;
    Ref<Text> TextComponent;
    Ref<GameObject> Placeholder;
    EventHook<std::string> OnValueChanged;
    EventHook<std::string> OnSubmit;

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);

    void InsertText(const std::string& utf8);
    void Backspace();
    void Submit();

    // This field has the event system's focus.
    bool IsFocused() const;
    // Takes the focus (a press on the field does it too).
    void Focus();

    void OnPointerClick(const PointerEventData& event) override;

protected:
    void OnEnable() override;

private:
    // Applies the limit; true when the text changed.
    bool Assign(std::string value);
    void ShowText();

    std::string text;
};

}  // namespace engine::ui
