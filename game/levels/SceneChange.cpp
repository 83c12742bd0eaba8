/*
 * Fills in a SceneChange from either a scene name or a level number, asking LevelManager for the
 * other half.
 */
#include "game/levels/SceneChange.h"

#include <string_view>
#include <utility>

#include "game/levels/LevelManager.h"

namespace Pim {

SceneChange SceneChange::ToScene(std::string scene, ElevatorDirection direction) {
    // Looked up before the return, which moves the name away.
    const int level = LevelManager::GetLevel(std::string_view(scene));
    return SceneChange{std::move(scene), level, direction};
}

SceneChange SceneChange::ToLevel(int level, ElevatorDirection direction) {
    std::optional<std::string> scene = LevelManager::GetLevel(level);
    if (!scene) {
        // The level asked for is not kept: Level becomes NO_LEVEL along with the empty scene.
        return SceneChange{"", NO_LEVEL, direction};
    }
    return SceneChange{std::move(*scene), level, direction};
}

}  // namespace Pim
