/*
 * Turns presses on one entry's two buttons into events and shows what the menu hands it. Awake
 * connects the buttons; the menu then passes in the profile, the tile colour and the active state.
 * The entry keeps no reference to the profile, so a changed name appears when SetFromUser is
 * called again.
 */
#include "game/users/ProfileMenuItem.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Graphic.h"

namespace Pim::UI {

PIM_REFLECT(ProfileMenuItem, "Pim.UI.ProfileMenuItem",
            .Base<Utils::CustomComponent>()
                .Field("ActiveIndicator", &ProfileMenuItem::ActiveIndicator)
                .Field("ProfileImage", &ProfileMenuItem::ProfileImage)
                .Field("ProfileName", &ProfileMenuItem::ProfileName)
                .Field("ChangeNameButton", &ProfileMenuItem::ChangeNameButton)
                .Field("OnActiveUserSelected", &ProfileMenuItem::OnActiveUserSelected)
                .Field("OnEditUserButtonClicked", &ProfileMenuItem::OnEditUserButtonClicked)
                .Field("OnUserShown", &ProfileMenuItem::OnUserShown)
                .Method("SetUserActive", &ProfileMenuItem::SetUserActive));

void ProfileMenuItem::Awake() {
    SetUserActive(false);
    if (engine::ui::Button* pencil = ChangeNameButton.Get()) {
        // The hook is invoked at press time, so listeners added after Awake are reached too.
        pencilPressed = pencil->OnClick.Subscribe([this] { OnEditUserButtonClicked.Invoke(); });
    }
    // Choosing a profile is also where the workshop's parts shelf drops its highlights; that
    // shelf is not part of the game yet, so there is nothing to clear.
    if (engine::ui::Button* image = ProfileImage.Get()) {
        imagePressed = image->OnClick.Subscribe([this] { OnActiveUserSelected.Invoke(); });
    } else {
        Warning("No ProfileImage set: the profile cannot be chosen");
    }
}

void ProfileMenuItem::SetFromUser(const Users::User& user) {
    if (engine::ui::Text* label = ProfileName.Get()) {
        label->SetText(user.Name);
    }
    // Raised even when there is no label, so whatever listens for the id does not depend on
    // ProfileName being set.
    OnUserShown.Invoke(user.Id);
}

void ProfileMenuItem::SetTileColor(const engine::Color& color) {
    engine::ui::Button* image = ProfileImage.Get();
    // Takes the graphic on the button's own object; without a button or a graphic the colour is
    // dropped silently.
    auto* tile = image != nullptr ? image->GetComponent<engine::ui::Graphic>() : nullptr;
    if (tile != nullptr) {
        tile->Tint = color;
    }
}

void ProfileMenuItem::SetUserActive(bool active) {
    if (engine::GameObject* indicator = ActiveIndicator.Get()) {
        indicator->SetActive(active);
    }
}

}  // namespace Pim::UI
