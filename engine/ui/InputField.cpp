#include "engine/ui/InputField.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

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
                .Method("SetText", &InputField::SetText));

void InputField::OnEnable() {
    ShowText();
}

bool InputField::Assign(std::string value) {
    if (CharacterLimit > 0) {
        value.resize(utf8::Head(value, static_cast<std::size_t>(CharacterLimit)).size());
    }
    if (value == text) {
        return false;
    }
    text = std::move(value);
    ShowText();
    return true;
}

void InputField::SetText(std::string value) {
    if (Assign(std::move(value))) {
        OnValueChanged.Invoke(text);
    }
}

void InputField::SetTextWithoutNotify(std::string value) {
    Assign(std::move(value));
}

void InputField::InsertText(const std::string& utf8Text) {
    if (!Interactable) {
        return;
    }
    SetText(text + utf8::Clean(utf8Text));
}

void InputField::Backspace() {
    if (!Interactable) {
        return;
    }
    SetText(utf8::DropLast(text));
}

void InputField::Submit() {
    if (Interactable) {
        OnSubmit.Invoke(text);
    }
}

bool InputField::IsFocused() const {
    const EventSystem* events = EventSystem::Current();
    return events != nullptr && events->FocusedInputField() == this;
}

void InputField::Focus() {
    if (EventSystem* events = EventSystem::Current()) {
        events->Focus(this);
    }
}

void InputField::OnPointerClick(const PointerEventData& event) {
    static_cast<void>(event);
    if (Interactable) {
        Focus();
    }
}

void InputField::ShowText() {
    if (Text* label = TextComponent.Get()) {
        label->Value = text;
    }
    if (GameObject* placeholder = Placeholder.Get()) {
        placeholder->SetActive(text.empty());
    }
}

}  // namespace engine::ui
