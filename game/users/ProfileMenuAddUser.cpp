/*
 * Registers the add entry's component, so content can assign its button by name.
 */
#include "game/users/ProfileMenuAddUser.h"

#include "engine/reflect/TypeBuilder.h"

namespace Pim::UI {

PIM_REFLECT(ProfileMenuAddUser, "Pim.UI.ProfileMenuAddUser",
            .Base<engine::Component>().Field("AddUserButton", &ProfileMenuAddUser::AddUserButton));

}  // namespace Pim::UI
