/*
 * Makes the profile menu's components known by name. One call is enough for the whole menu,
 * because it registers the profile store's types before adding its own six components.
 */
#include "game/users/UsersMenuTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/users/CurrentPlayerView.h"
#include "game/users/EditUserPanel.h"
#include "game/users/GameStart.h"
#include "game/users/ProfileMenu.h"
#include "game/users/ProfileMenuAddUser.h"
#include "game/users/ProfileMenuItem.h"
#include "game/users/UsersTypes.h"

namespace Pim::UI {

void RegisterUsersMenuTypes(engine::TypeRegistry& types) {
    Users::RegisterUsersTypes(types);
    types.Register<GameStart, ProfileMenu, ProfileMenuItem, ProfileMenuAddUser, EditUserPanel,
                   CurrentPlayerView>();
}

}  // namespace Pim::UI
