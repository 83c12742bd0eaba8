#pragma once
// EditUserPanel: the rename panel. EnableWithUser opens it for one profile (the name goes into
// the text field, which takes the focus with the caret after the name, so typing goes straight
// in; the controller's "animateOut" trigger is cleared and "animateIn" fired); SaveAndClose, the
// save button's action and the Enter key's in the field, stores the field's text as that
// profile's name exactly as typed (no trimming), saves every profile, forgets the profile and
// plays "animateOut". Saving makes the profile menu rebuild its entries. A text that is empty or
// only spaces keeps the old name: the panel closes without saving.
//
// Close, Escape (the panel is a cancel receiver above its field and buttons) and whatever content
// wires to it (a tap on the shade outside the box) close the panel without saving.
//
// SaveAndClose or Close without a remembered profile (a second press while the panel animates
// out, or a press before any EnableWithUser) does nothing.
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
#include "engine/ui/PointerHandlers.h"
#include "game/framework/CustomComponent.h"
#include "game/users/User.h"

namespace Pim::UI {

class EditUserPanel final : public Utils::CustomComponent, public engine::ui::ICancelHandler {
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
    // Closes without saving.
    void Close();

    void OnCancel() override { Close(); }

    // Only spaces (ordinary, no-break or ideographic), or nothing: not a name.
    static bool IsBlankName(std::string_view name);

    // The profile being renamed, or null while the panel is closed.
    Users::User* EditedUser() const { return user; }

protected:
    void Start() override;

private:
    Users::User* user = nullptr;
    engine::Connection savePressed;
    engine::Connection submitted;
};

}  // namespace Pim::UI
