#pragma once
// ProfileMenu: the list of profiles in the menu scene, one entry per child in store order and,
// while fewer than MaxNumberOfPlayers exist, an entry that adds one.
//
// When enabled it makes sure a profile exists, rebuilds the entries and scrolls the list to the
// top; while enabled it rebuilds them after every save of the profile store, so names and the
// active marker stay current. Tapping an entry makes its profile current, rebuilds the list,
// hides this object, shows MainMenu and sets the bool ParameterName on StartButtonAnimator.
// Its pencil opens EditUserPanel for that profile. The add entry creates a profile, makes it
// current and rebuilds the list.
//
// The entries are copies of the templates named by ProfileMenuItemPrefab (root carries a
// ProfileMenuItem) and AddUserItemPrefab (root carries a ProfileMenuAddUser), made under
// ProfileHolder with their local layout; every earlier child of ProfileHolder is destroyed at a
// rebuild. Missing references and templates are logged as warnings and skipped.
//
// Each entry's tile is drawn in its profile's colour (TileColorOf): the buddy's body paint once
// the child has painted it, until then the TileColors entry of the profile's place in the list,
// so the tiles differ from the first day.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/ScrollView.h"
#include "game/framework/CustomComponent.h"
#include "game/users/EditUserPanel.h"
#include "game/users/User.h"

namespace Pim::UI {

class ProfileMenu final : public Utils::CustomComponent {
public:
    PIM_REFLECTABLE(ProfileMenu);

    // The main menu's start button.
    engine::Ref<engine::Animator> StartButtonAnimator;
    // A bool parameter of StartButtonAnimator, set when a profile is chosen.
    std::string ParameterName = "Button_Already_Played";
    // The add entry is offered while fewer profiles exist.
    int MaxNumberOfPlayers = 5;
    engine::Ref<Pim::UI::EditUserPanel> EditUserPanel;
    // Template names of one profile entry and of the add entry.
    std::string ProfileMenuItemPrefab;
    std::string AddUserItemPrefab;
    // Parent of the entries, usually a layout group (a scroll view's content).
    engine::Ref<engine::Transform> ProfileHolder;
    // Shown once a profile is chosen.
    engine::Ref<engine::Transform> MainMenu;
    // May be empty.
    engine::Ref<engine::ui::ScrollView> ScrollRect;
    // Tile colours of profiles whose buddy is unpainted, by place in the list (round again past
    // the end). Empty: the buddy's colour.
    std::vector<engine::Color> TileColors;

    // Destroys the entries and makes them again from the profile store.
    void UpdateView();

    // The colour a profile's tile is drawn in (see above).
    engine::Color TileColorOf(const Users::User& user) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ChooseUser(const std::string& id);
    void AddUser();

    engine::Connection usersSaved;
};

}  // namespace Pim::UI
