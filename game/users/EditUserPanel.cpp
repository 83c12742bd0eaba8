/*
 * Edits one profile's name through a borrowed pointer to its record, and that pointer also marks
 * the panel as open or closed. EnableWithUser sets it, SaveAndClose writes to the record and hands
 * over to Close, and Close clears it. Start connects the save button and the field's submit event
 * to the same SaveAndClose, so both take one path.
 */
#include "game/users/EditUserPanel.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/EventSystem.h"
#include "game/users/UserData.h"

namespace Pim::UI {

PIM_REFLECT(EditUserPanel, "Pim.UI.EditUserPanel",
            .Base<Utils::CustomComponent>()
                .Field("NameField", &EditUserPanel::NameField)
                .Field("SaveButton", &EditUserPanel::SaveButton)
                .Field("Animator", &EditUserPanel::Animator)
                .Field("Window", &EditUserPanel::Window)
                .Method("SaveAndClose", &EditUserPanel::SaveAndClose)
                .Method("Close", &EditUserPanel::Close));

void EditUserPanel::Start() {
    if (engine::ui::Button* save = SaveButton.Get()) {
        savePressed = save->OnClick.Subscribe([this] { SaveAndClose(); });
    }
    if (engine::ui::InputField* field = NameField.Get()) {
        submitted = field->OnSubmit.Subscribe([this](const std::string&) { SaveAndClose(); });
    }
}

// Peels known spaces off the front until nothing is left or a whole pass strips nothing. For " A"
// the first pass removes the space, the second finds none and returns false.
bool EditUserPanel::IsBlankName(std::string_view name) {
    // UTF-8 sequences of one, two and three bytes, so a match has to be removed by its own length.
    static constexpr std::string_view SPACES[] = {" ", "\xC2\xA0", "\xE3\x80\x80"};
    while (!name.empty()) {
        bool stripped = false;
        for (const std::string_view space : SPACES) {
            if (name.starts_with(space)) {
                name.remove_prefix(space.size());
                stripped = true;
            }
        }
        if (!stripped) {
            return false;
        }
    }
    return true;
}

void EditUserPanel::EnableWithUser(Users::User& edited) {
    user = &edited;
    if (engine::ui::InputField* field = NameField.Get()) {
        field->SetText(edited.Name);
        field->Focus();
    } else {
        Warning("No NameField set");
    }
    if (engine::GameObject* window = Window.Get()) {
        window->SetActive(true);
    }
    if (engine::Animator* animator = Animator.Get()) {
        // Clears the opposite trigger first, so one still pending from a quick close does not
        // compete with the opening.
        animator->ResetTrigger(AnimateOutTrigger);
        animator->SetTrigger(AnimateInTrigger);
    }
}

void EditUserPanel::SaveAndClose() {
    if (user == nullptr) {
        return;
    }
    const engine::ui::InputField* field = NameField.Get();
    if (field != nullptr && !IsBlankName(field->GetText())) {
        user->Name = field->GetText();
        Users::UserData::SaveAllUsers();
    }
    Close();
}

void EditUserPanel::Close() {
    if (user == nullptr) {
        return;
    }
    // Forgotten before the steps below, so a SaveAndClose or Close that arrives while they run
    // returns at its guard.
    user = nullptr;
    // Typing after the panel closed must not edit a hidden field.
    using engine::ui::EventSystem;
    if (EventSystem::HasCurrent() &&
        EventSystem::Current().FocusedInputField() == NameField.Get()) {
        EventSystem::Current().Focus(nullptr);
    }
    if (engine::Animator* animator = Animator.Get()) {
        animator->ResetTrigger(AnimateInTrigger);
        animator->SetTrigger(AnimateOutTrigger);
    }
    if (engine::GameObject* window = Window.Get()) {
        window->SetActive(false);
    }
}

}  // namespace Pim::UI
