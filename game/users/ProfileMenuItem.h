#pragma once
// ProfileMenuItem: one child's entry in the profile list, the root of the entry template. It
// shows the profile's name and, while it is the current profile, the active indicator. Pressing
// the profile image raises OnActiveUserSelected; pressing the pencil raises
// OnEditUserButtonClicked. The menu that made the entry listens to both. References that content
// leaves empty are skipped.

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/CustomComponent.h"
#include "game/users/User.h"

namespace Pim::UI {

class ProfileMenuItem final : public Utils::CustomComponent {
public:
    PIM_REFLECTABLE(ProfileMenuItem);

    // Marks the current profile; hidden when the entry is made.
    engine::Ref<engine::GameObject> ActiveIndicator;
    // Chooses this profile.
    engine::Ref<engine::ui::Button> ProfileImage;
    engine::Ref<engine::ui::Text> ProfileName;
    // Opens the rename panel.
    engine::Ref<engine::ui::Button> ChangeNameButton;
    engine::EventHook<> OnActiveUserSelected;
    engine::EventHook<> OnEditUserButtonClicked;
    // Raised with the profile's id when the entry is given its profile, so the tile can show
    // what belongs to it (the child's robot, Pim.RobotPortrait.ShowUser).
    engine::EventHook<std::string> OnUserShown;

    // The label shows the profile's name, exactly as stored (an empty name shows nothing); then
    // OnUserShown.
    void SetFromUser(const Users::User& user);
    // The profile image's own graphic is drawn in `color`, so children who cannot read yet tell
    // their tiles apart.
    void SetTileColor(const engine::Color& color);
    void SetUserActive(bool active);

protected:
    void Awake() override;

private:
    engine::Connection imagePressed;
    engine::Connection pencilPressed;
};

}  // namespace Pim::UI
