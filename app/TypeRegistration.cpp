#include "app/TypeRegistration.h"

#include "app/smoke/SmokeComponents.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/DataTypes.h"
#include "game/framework/FrameworkTypes.h"
#include "game/users/UsersTypes.h"

namespace pim::app {

void RegisterAllTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    Pim::Utils::RegisterFrameworkTypes(types);
    Pim::Users::RegisterUsersTypes(types);
    Nox::Data::RegisterDataTypes(types);
    smoke::RegisterSmokeTypes(types);
}

}  // namespace pim::app
