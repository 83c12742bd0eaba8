/*
 * Registers four assembly types in one call; their headers are included because the types
 * themselves are the template arguments, which a further type would join.
 */
#include "game/workshop/assembly/AssemblyTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/workshop/assembly/DebugUnlockRandomPart.h"
#include "game/workshop/assembly/RobotBuildManager.h"
#include "game/workshop/assembly/RobotPartsMenu.h"
#include "game/workshop/assembly/RobotPartsShelf.h"

namespace Pim {

void RegisterAssemblyTypes(engine::TypeRegistry& types) {
    types.Register<RobotPartsShelf, RobotPartsMenu, RobotBuildManager, DebugUnlockRandomPart>();
}

}  // namespace Pim
