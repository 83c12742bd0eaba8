/*
 * Makes the profile store and its onboarding stages known by name.
 */
#include "game/users/UsersTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/users/User.h"
#include "game/users/UserData.h"

namespace Pim::Users {

void RegisterUsersTypes(engine::TypeRegistry& types) {
    using Stage = User::OnboardingStage;
    // Content refers to these strings, so changing one breaks content that uses it even if the
    // enumerator keeps its name.
    types.RegisterEnum<Stage>("Pim.Users.User.OnboardingStage", {{"FirstTime", Stage::FirstTime},
                                                                 {"BoxOpening", Stage::BoxOpening},
                                                                 {"Finished", Stage::Finished}});
    types.Register<UserData>();
}

}  // namespace Pim::Users
