/*
 * Fills the type registry it is handed with the level code's enums and component classes. The work
 * is one straight run of calls that keeps no state of its own: each enum goes in just ahead of the
 * group of classes that holds its owner. A class missing from these lists is not registered here,
 * so a new one needs both its include and an entry.
 */
#include "game/levels/LevelsTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/levels/BoxOpening.h"
#include "game/levels/DisplayableObject.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSelect.h"
#include "game/levels/LoadSceneAfterDuration.h"
#include "game/levels/LoadingScreen.h"
#include "game/levels/PullableBoxLever.h"
#include "game/levels/RewardAnimation.h"
#include "game/levels/SceneChangeRequester.h"
#include "game/levels/SceneList.h"
#include "game/levels/TreasureList.h"
#include "game/levels/Treasures.h"

namespace Pim::Levels {

void RegisterLevelsTypes(engine::TypeRegistry& types) {
    using State = DisplayableObject::State;
    // The names are spelled out by hand beside their values, so renaming an enumerator in C++
    // leaves the registered name as it was.
    types.RegisterEnum<State>("Pim.DisplayableObject.State",
                              {{"Out", State::Out},
                               {"In", State::In},
                               {"AnimatingIn", State::AnimatingIn},
                               {"AnimatingOut", State::AnimatingOut}});
    // LoadSceneAfterDuration sits in the lowercase pim namespace, not in Pim, so it needs its
    // qualifier.
    types.Register<SceneList, LevelManager, LoadingScreen, Utils::SceneChangeRequester,
                   pim::LoadSceneAfterDuration, DisplayableObject>();
    types.Register<TreasureList::SceneTreasure, TreasureList, TreasureItem, TreasureCollector,
                   TreasureDisplay>();
    using ButtonState = LevelSelectButton::State;
    // Covers all four button states; a state added to the enum needs its own pair here.
    types.RegisterEnum<ButtonState>("Pim.LevelSelectButton.State",
                                    {{"Finished", ButtonState::Finished},
                                     {"Playable", ButtonState::Playable},
                                     {"Available", ButtonState::Available},
                                     {"Unavailable", ButtonState::Unavailable}});
    types.Register<LevelSelectButton, LevelSelectButtonConnector, LevelSelectDisplay>();
    types.Register<LootCrate, BoxOpening, PullableBoxLever, RewardAnimation, RewardCanvas>();
}

}  // namespace Pim::Levels
