#pragma once
// EditUserPanel: the rename panel. EnableWithUser opens it for one profile (the name goes into
// the text field, the controller's "animateOut" trigger is cleared and "animateIn" fired);
// SaveAndClose, the save button's action, stores the field's text as that profile's name exactly
// as typed (no trimming; an empty name is kept), saves every profile, forgets the profile and
// plays "animateOut". Saving makes the profile menu rebuild its entries.
//
// SaveAndClose without a remembered profile (a second press while the panel animates out, or a
// press before any EnableWithUser) does nothing.
//
// Window, when set, is shown by EnableWithUser and hidden by SaveAndClose, for content whose
// in and out animations do not move the panel themselves.
//
// The remembered profile belongs to the profile store and stays valid while its back end does.

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/framework/CustomComponent.h"
#include "game/users/User.h"

namespace Pim::UI {

class EditUserPanel final : public Utils::CustomComponent {
public:
    PIM_REFLECTABLE(EditUserPanel);

    static constexpr std::string_view AnimateInTrigger = "animateIn";
    static constexpr std::string_view AnimateOutTrigger = "animateOut";

    engine::Ref<engine::ui::InputField> NameField;
    engine::Ref<engine::ui::Button> SaveButton;
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::GameObject> Window;

    void EnableWithUser(Users::User& user);
    void SaveAndClose();

    // The profile being renamed, or null while the panel is closed.
    Users::User* EditedUser() const { return user; }

protected:
    void Start() override;

private:
    Users::User* user = nullptr;
    engine::Connection savePressed;
};

}  // namespace Pim::UI
