#include "game/levels/LevelsTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LoadSceneAfterDuration.h"
#include "game/levels/LoadingScreen.h"
#include "game/levels/SceneList.h"
#include "game/levels/SceneLoader.h"

namespace Pim::Levels {

void RegisterLevelsTypes(engine::TypeRegistry& types) {
    types.Register<SceneList, LevelManager, LoadingScreen, Utils::SceneLoader,
                   pim::LoadSceneAfterDuration>();
}

}  // namespace Pim::Levels
