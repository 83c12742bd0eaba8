#include "game/users/EditUserPanel.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/users/UserData.h"

namespace Pim::UI {

PIM_REFLECT(EditUserPanel, "Pim.UI.EditUserPanel",
            .Base<Utils::CustomComponent>()
                .Field("NameField", &EditUserPanel::NameField)
                .Field("SaveButton", &EditUserPanel::SaveButton)
                .Field("Animator", &EditUserPanel::Animator)
                .Field("Window", &EditUserPanel::Window)
                .Method("SaveAndClose", &EditUserPanel::SaveAndClose));

void EditUserPanel::Start() {
    if (engine::ui::Button* save = SaveButton.Get()) {
        savePressed = save->OnClick.Subscribe([this] { SaveAndClose(); });
    }
}

void EditUserPanel::EnableWithUser(Users::User& edited) {
    user = &edited;
    if (engine::ui::InputField* field = NameField.Get()) {
        field->SetText(edited.Name);
    } else {
        Warning("No NameField set");
    }
    if (engine::GameObject* window = Window.Get()) {
        window->SetActive(true);
    }
    if (engine::Animator* animator = Animator.Get()) {
        animator->ResetTrigger(AnimateOutTrigger);
        animator->SetTrigger(AnimateInTrigger);
    }
}

void EditUserPanel::SaveAndClose() {
    if (user == nullptr) {
        return;
    }
    if (const engine::ui::InputField* field = NameField.Get()) {
        user->Name = field->GetText();
    }
    Users::UserData::SaveAllUsers();
    user = nullptr;
    if (engine::Animator* animator = Animator.Get()) {
        animator->ResetTrigger(AnimateInTrigger);
        animator->SetTrigger(AnimateOutTrigger);
    }
    if (engine::GameObject* window = Window.Get()) {
        window->SetActive(false);
    }
}

}  // namespace Pim::UI
