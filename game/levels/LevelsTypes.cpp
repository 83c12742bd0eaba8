#include "game/levels/LevelsTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LoadSceneAfterDuration.h"
#include "game/levels/LoadingScreen.h"
#include "game/levels/SceneChangeRequester.h"
#include "game/levels/SceneList.h"
#include "game/levels/TreasureList.h"
#include "game/levels/Treasures.h"

namespace Pim::Levels {

void RegisterLevelsTypes(engine::TypeRegistry& types) {
    types.Register<SceneList, LevelManager, LoadingScreen, Utils::SceneChangeRequester,
                   pim::LoadSceneAfterDuration>();
    types.Register<TreasureList::SceneTreasure, TreasureList, TreasureItem, TreasureCollector,
                   TreasureDisplay>();
}

}  // namespace Pim::Levels
