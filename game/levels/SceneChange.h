#pragma once

// SceneChange: one request to change scene through the loading screen, made once by its caller
// and read as it is by the loading screen: the scene to open, its level number (what the level
// view is tracked as) and the way the elevator goes.

#include <string>

namespace Pim {

// The way the loading screen's elevator travels: down into a level, up back out of one.
enum class ElevatorDirection {
    Down,
    Up,
};

struct SceneChange {
    // The level number of a scene that is no level's.
    static constexpr int NO_LEVEL = -1;

    // The scene to open; empty for a level without a scene (the loading screen refuses it).
    std::string Scene;
    // The level number Scene is the scene of, or NO_LEVEL.
    int Level = NO_LEVEL;
    ElevatorDirection Direction = ElevatorDirection::Down;

    // To the scene called `scene`; its level number is the level registry's for that exact name
    // (LevelManager::GetLevel), NO_LEVEL when it is none.
    static SceneChange ToScene(std::string scene, ElevatorDirection direction);
    // To level `level`: its scene is the level registry's (LevelManager::GetLevel, which warns
    // once when there is none; the scene is then empty).
    static SceneChange ToLevel(int level, ElevatorDirection direction);
};

}  // namespace Pim
