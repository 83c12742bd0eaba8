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
// points at the caret: InsertText puts what the keyboard typed before it (the input service
// forwards text input through the event system to the focused field), Backspace removes the code
// point before it and Delete the one after, so letters such as "Å" and emoji come and go whole.
// The caret counts code points from the start; setting the text puts it at the end, MoveCaret
// steps it, and a tap on the field puts it at the character boundary nearest the tap. While the
// field has the focus its TextComponent draws the caret. CharacterLimit counts code points (0:
// none); text past it is cut. Control characters and broken UTF-8 in typed text are dropped; text
// set by code (SetText) is kept as given, apart from the limit.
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
    // Escape while the field has the focus; the text is left as it is.
    EventHook<> OnCancel;

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);

    void InsertText(const std::string& utf8);
    void Backspace();
    void Delete();
    void Submit();
    // Escape: OnCancel, and the focus goes.
    void Cancel();

    // Code points before the caret, 0..the text's code point count.
    std::size_t CaretIndex() const { return caret; }
    void SetCaretIndex(std::size_t codePoints);
    // Moves the caret by `codePoints` (negative: towards the start), kept inside the text.
    void MoveCaret(int codePoints);

    // Shows the text, the placeholder and (while focused) the caret; the event system calls it
    // when the focus changes.
    void Refresh();

    // This field has the event system's focus.
    bool IsFocused() const;
    // Takes the focus (a press on the field does it too).
    void Focus();

    void OnPointerClick(const PointerEventData& event) override;

protected:
    void OnEnable() override;

private:
    // Applies the limit and places the caret (clamped to the text); true when the text changed.
    bool Assign(std::string value, std::size_t caretAfter);
    // Assign, then OnValueChanged when the text changed.
    void Replace(std::string value, std::size_t caretAfter);

    std::string text;
    std::size_t caret = 0;
};

}  // namespace engine::ui
