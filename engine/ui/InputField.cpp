/*
 * Edits a UTF-8 string at a caret that counts code points, while std::string cuts by bytes, so the
 * edits turn the caret into a byte offset with utf8::Head first. Typing and deleting build the
 * whole new value and pass it to Replace; Assign then applies the limit, clamps the caret and
 * refreshes the display before OnValueChanged runs. The reflected Text property takes the path
 * without the hook.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <limits>

#include "engine/core/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine::ui {

PIM_REFLECT(InputField, "engine.ui.InputField",
            .Base<Component>()
                .Property("Text", &InputField::GetText, &InputField::SetTextWithoutNotify)
                .Field("CharacterLimit", &InputField::CharacterLimit)
                .Field("Interactable", &InputField::Interactable)
                .Field("TextComponent", &InputField::TextComponent)
                .Field("Placeholder", &InputField::Placeholder)
                .Field("OnValueChanged", &InputField::OnValueChanged)
                .Field("OnSubmit", &InputField::OnSubmit)
                .Field("OnCancel", &InputField::OnCancel)
                .Method("SetText", &InputField::SetText));

void InputField::OnEnable() {
    Refresh();
}

bool InputField::Assign(std::string value, const std::size_t caretAfter) {
    // A negative limit counts as none, like 0. The cut takes the end of the value, not what was
    // typed: with a limit of 3, typing x after the a of "abc" gives "axbc", kept as "axb".
    if (CharacterLimit > 0) {
        value.resize(utf8::Head(value, static_cast<std::size_t>(CharacterLimit)).size());
    }
    // Compared before the move below, which leaves `value` with unspecified contents.
    const bool changed = value != text;
    text = std::move(value);
    caret = std::min(caretAfter, utf8::CodePointCount(text));
    Refresh();
    return changed;
}

void InputField::Replace(std::string value, const std::size_t caretAfter) {
    if (Assign(std::move(value), caretAfter)) {
        OnValueChanged.Invoke(text);
    }
}

void InputField::SetText(std::string value) {
    // The largest index stands for the end: Assign clamps it to the code point count after the
    // limit has cut the text.
    Replace(std::move(value), std::numeric_limits<std::size_t>::max());
}

void InputField::SetTextWithoutNotify(std::string value) {
    Assign(std::move(value), std::numeric_limits<std::size_t>::max());
}

void InputField::InsertText(const std::string& utf8Text) {
    if (!Interactable) {
        return;
    }
    const std::string typed = utf8::Clean(utf8Text);
    // For "Åb" with the caret at 1, Head gives "Å", two bytes, so the typed text goes in at byte 2
    // and not inside the letter.
    const std::size_t before = utf8::Head(text, caret).size();
    std::string value = text.substr(0, before);
    value += typed;
    value += text.substr(before);
    Replace(std::move(value), caret + utf8::CodePointCount(typed));
}

void InputField::Backspace() {
    if (!Interactable || caret == 0) {
        return;
    }
    // For "aÅb" with the caret at 2, `from` is 1 and `to` is 3: both bytes of "Å" go, leaving "ab"
    // with the caret at 1.
    const std::size_t from = utf8::Head(text, caret - 1).size();
    const std::size_t to = utf8::Head(text, caret).size();
    Replace(text.substr(0, from) + text.substr(to), caret - 1);
}

void InputField::Delete() {
    if (!Interactable || caret >= utf8::CodePointCount(text)) {
        return;
    }
    const std::size_t from = utf8::Head(text, caret).size();
    const std::size_t to = utf8::Head(text, caret + 1).size();
    Replace(text.substr(0, from) + text.substr(to), caret);
}

void InputField::Submit() {
    if (Interactable) {
        OnSubmit.Invoke(text);
    }
}

void InputField::Cancel() {
    if (IsFocused()) {
        EventSystem::Current().Focus(nullptr);
    }
    OnCancel.Invoke();
}

void InputField::SetCaretIndex(const std::size_t codePoints) {
    caret = std::min(codePoints, utf8::CodePointCount(text));
    Refresh();
}

void InputField::MoveCaret(const int codePoints) {
    if (codePoints < 0) {
        // Widened before negating, since the lowest int has no positive counterpart in int.
        const auto back = static_cast<std::size_t>(-static_cast<long long>(codePoints));
        // The caret is unsigned, so stepping back past the start has to be caught before
        // subtracting, or it would wrap to a huge index.
        SetCaretIndex(back > caret ? 0 : caret - back);
    } else {
        SetCaretIndex(caret + static_cast<std::size_t>(codePoints));
    }
}

bool InputField::IsFocused() const {
    return EventSystem::HasCurrent() && EventSystem::Current().FocusedInputField() == this;
}

void InputField::Focus() {
    if (EventSystem::HasCurrent()) {
        EventSystem::Current().Focus(this);
    }
}

void InputField::OnPointerClick(const PointerEventData& event) {
    if (!Interactable) {
        return;
    }
    Focus();
    if (const Text* label = TextComponent.Get()) {
        SetCaretIndex(label->CodePointAt(event.Position.x));
    }
}

void InputField::Refresh() {
    if (Text* label = TextComponent.Get()) {
        label->Value = text;
        // Without focus, or while disabled or inactive, the label gets no caret at all, though the
        // field keeps its index for later.
        label->SetCaret(IsFocused() && IsActiveAndEnabled() ? std::optional<std::size_t>(caret)
                                                            : std::nullopt);
    }
    if (GameObject* placeholder = Placeholder.Get()) {
        placeholder->SetActive(text.empty());
    }
}

}  // namespace engine::ui
