/*
 * Builds the profile list from the store and routes presses on its entries back to the store.
 * UpdateView discards the old children, copies one template per profile and attaches listeners
 * that hold a profile's id, not its record. Those listeners lead to the rename panel, ChooseUser
 * or AddUser. A save anywhere raises the store's event, which runs UpdateView again while the menu
 * is enabled, so entries hold no state worth keeping between rebuilds.
 */
#include "game/users/ProfileMenu.h"

#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/users/ProfileMenuAddUser.h"
#include "game/users/ProfileMenuItem.h"
#include "game/users/UserData.h"

namespace Pim::UI {

using Users::UserData;

PIM_REFLECT(ProfileMenu, "Pim.UI.ProfileMenu",
            .Base<Utils::CustomComponent>()
                .Field("StartButtonAnimator", &ProfileMenu::StartButtonAnimator)
                .Field("ParameterName", &ProfileMenu::ParameterName)
                .Field("MaxNumberOfPlayers", &ProfileMenu::MaxNumberOfPlayers)
                .Field("EditUserPanel", &ProfileMenu::EditUserPanel)
                .Field("ProfileMenuItemPrefab", &ProfileMenu::ProfileMenuItemPrefab)
                .Field("AddUserItemPrefab", &ProfileMenu::AddUserItemPrefab)
                .Field("ProfileHolder", &ProfileMenu::ProfileHolder)
                .Field("MainMenu", &ProfileMenu::MainMenu)
                .Field("ScrollRect", &ProfileMenu::ScrollRect)
                .Field("TileColors", &ProfileMenu::TileColors)
                .Method("UpdateView", &ProfileMenu::UpdateView));

void ProfileMenu::OnEnable() {
    if (UserData::UserCount() == 0) {
        UserData::CreateCurrentUser();
    }
    // Subscribed after the first profile is created, so the save made by that creation does not
    // cause an extra rebuild just before the one below.
    usersSaved = UserData::OnUserDataSaved().Subscribe([this] { UpdateView(); });
    UpdateView();
    if (engine::ui::ScrollView* scroll = ScrollRect.Get()) {
        // Y = 1 is the top of the list. This follows UpdateView because the content gets its new
        // size there.
        scroll->SetNormalizedPosition({0.0F, 1.0F});
    }
}

void ProfileMenu::OnDisable() {
    usersSaved.Disconnect();
}

void ProfileMenu::UpdateView() {
    engine::Transform* holder = ProfileHolder.Get();
    if (holder == nullptr) {
        Warning("No ProfileHolder set");
        return;
    }
    // Destroying waits for the end of the frame; the old entries are switched off first so the
    // layout, the drawing and the pointer see only the new ones from now on.
    std::vector<engine::GameObject*> old;
    for (std::size_t i = 0; i < holder->ChildCount(); ++i) {
        engine::GameObject& child = holder->GetChild(i).GetGameObject();
        // A second rebuild in the same frame still finds the children that the first one
        // scheduled, and leaves them alone.
        if (!child.IsDestroyScheduled()) {
            old.push_back(&child);
        }
    }
    for (engine::GameObject* child : old) {
        child->SetActive(false);
        engine::Destroy(*child);
    }

    const std::string currentId = UserData::CurrentUserId();
    // The listeners capture this reference instead of a bare pointer and check it on each press,
    // so an entry that outlives the menu does nothing.
    const engine::Ref<ProfileMenu> self(*this);
    int listed = 0;
    for (const auto& user : UserData::Users()) {
        engine::GameObject* copy = engine::InstantiateTemplate(ProfileMenuItemPrefab, *holder);
        ProfileMenuItem* item = copy == nullptr ? nullptr : copy->GetComponent<ProfileMenuItem>();
        if (item == nullptr) {
            Warning("Template '" + ProfileMenuItemPrefab + "' gives no ProfileMenuItem");
            // Every profile uses the same template, so trying the rest would just repeat the
            // warning. The add entry below is still considered.
            break;
        }
        ++listed;
        item->SetFromUser(*user);
        item->SetTileColor(TileColorOf(*user));
        item->SetUserActive(user->Id == currentId);
        // Copied, so the listeners do not depend on the record staying at its address; it is
        // looked up again by id when pressed.
        const std::string id = user->Id;
        item->OnEditUserButtonClicked.AddListener([self, id] {
            ProfileMenu* menu = self.Get();
            if (menu == nullptr) {
                return;
            }
            Pim::UI::EditUserPanel* panel = menu->EditUserPanel.Get();
            if (panel == nullptr) {
                menu->Warning("No EditUserPanel set");
                return;
            }
            for (const auto& candidate : UserData::Users()) {
                if (candidate->Id == id) {
                    panel->EnableWithUser(*candidate);
                }
            }
        });
        item->OnActiveUserSelected.AddListener([self, id] {
            if (ProfileMenu* menu = self.Get()) {
                menu->ChooseUser(id);
            }
        });
    }

    // Counts the entries made above: with a maximum of 5, three entries leave room for the add
    // entry and five do not.
    if (listed < MaxNumberOfPlayers) {
        engine::GameObject* copy = engine::InstantiateTemplate(AddUserItemPrefab, *holder);
        ProfileMenuAddUser* add =
            copy == nullptr ? nullptr : copy->GetComponent<ProfileMenuAddUser>();
        engine::ui::Button* button = add == nullptr ? nullptr : add->AddUserButton.Get();
        if (button == nullptr) {
            Warning("Template '" + AddUserItemPrefab + "' gives no ProfileMenuAddUser button");
        } else {
            button->OnClick.AddListener([self] {
                if (ProfileMenu* menu = self.Get()) {
                    menu->AddUser();
                }
            });
        }
    }

    // The new entries get their rectangles now, not at the next frame's layout pass.
    if (auto* rect = holder->GetGameObject().GetComponent<engine::ui::RectTransform>()) {
        engine::ui::RebuildLayoutImmediate(*rect);
    }
}

engine::Color ProfileMenu::TileColorOf(const Users::User& user) const {
    const engine::Color& buddy = user.BuddyBodyColor;
    // The default colour and a fully transparent one both count as unpainted. Without TileColors
    // the buddy's colour is returned in either case.
    const bool painted = buddy != Users::User::DefaultBuddyColor() && buddy.A > 0.0F;
    if (TileColors.empty() || painted) {
        return buddy;
    }
    std::size_t place = 0;
    for (const auto& listed : UserData::Users()) {
        // Compares addresses, so the user must be the store's own record; a copy would match none
        // and get the place after the last.
        if (listed.get() == &user) {
            break;
        }
        ++place;
    }
    // With three colours, the fifth profile has place 4 and takes index 4 % 3 = 1, the second
    // colour.
    return TileColors[place % TileColors.size()];
}

void ProfileMenu::ChooseUser(const std::string& id) {
    for (const auto& user : UserData::Users()) {
        if (user->Id != id) {
            continue;
        }
        UserData::SetCurrentUser(user.get());
        // Choosing a profile writes the selection without saving, so no saved event arrives and
        // the active marker has to be refreshed here. The pressed entry is among those replaced,
        // but it lives until the end of the frame, after its listener has returned.
        UpdateView();
        GetGameObject().SetActive(false);
        if (engine::Transform* mainMenu = MainMenu.Get()) {
            mainMenu->GetGameObject().SetActive(true);
        } else {
            Warning("No MainMenu set");
        }
        if (engine::Animator* animator = StartButtonAnimator.Get()) {
            animator->SetBool(ParameterName, true);
        }
        return;
    }
}

void ProfileMenu::AddUser() {
    // Saves as well, so an enabled menu has already rebuilt once through the event when the call
    // below rebuilds it again.
    UserData::CreateCurrentUser();
    UpdateView();
}

}  // namespace Pim::UI
