#pragma once

// LevelManager: the level registry. Levels are numbered MinLevel..MaxLevel, but the content
// knows only scene names, so the registry reads the mapping from the names of the scene list
// (SceneList.h):
//   - a name that contains "loading", in any letter case, is the loading screen ("Loading",
//     "MainLoadingScreen" too: the pattern is searched for, not matched whole);
//   - a name that contains "level", then anything but digits, then a number, is that level
//     ("Level03" is 3, "forest_level_12_night" is 12; the number after the last "level"
//     counts), in any letter case. A name with "level" and no digits after it is not a level.
// When two names fit one role, a warning names both and the later name of the list wins.
//
// A game singleton (GameSingleton.h): Instance makes one when there is none; once enabled the kept
// one moves its object under the persistent Singletons holder, so it survives scene changes, and
// fills its caches; a later one removes itself. The caches are never cleared: the scene list is
// read once.
//
// Levels the content has no scene for yet are a fact of the content, not a fault: filling the
// caches lists them in one debug line ("Levels without a scene: 3, 4, 5"). A level that is
// asked for (GetSceneForLevel, GetLevel by number) and has no scene is a warning, once per
// level. Searches over every level (GetLevel by name, GetCurrentLevel) warn about nothing.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class LevelManager : public Utils::CustomComponent {
public:
    static constexpr int MinLevel = 1;
    static constexpr int MaxLevel = 25;

    // The live instance; without one, a new object "LevelManager" is made with a LevelManager on
    // it. Needs a running Engine.
    static LevelManager& Instance();
    // Instance().GetLoadingScreenScene().
    static std::string LoadingScreen();
    // Instance().GetSceneForLevel(level): the scene name, or none.
    static std::optional<std::string> GetLevel(int level);
    // The first level number in MinLevel..MaxLevel whose scene is called exactly `sceneName`
    // (letter case counts), or -1.
    static int GetLevel(std::string_view sceneName);

    // The first level number whose scene name roughly equals the active scene's name (trimmed and
    // lower-cased on both sides), or -1.
    int GetCurrentLevel();
    // SceneList::GetScenes().
    std::vector<std::string> GetScenes() const;
    // The loading-screen scene's name (cached once found); empty, with the warning "No loading
    // screen found", when no scene looks like one.
    std::string GetLoadingScreenScene();
    // The scene of `level` (cached, a missing one too); none, with the warning "Found no scene
    // for level <level>" the first time it is asked for, when no scene fits.
    std::optional<std::string> GetSceneForLevel(int level);
    // Whether `level` has a scene, asked without a warning: level select shows every level and
    // marks the ones the content has no scene for yet.
    bool HasSceneForLevel(int level) { return FindSceneForLevel(level).has_value(); }

    static void Reflect(engine::TypeBuilder<LevelManager>& type);

protected:
    void OnEnable() override;

private:
    // The scene of `level` from the cache, filling it on the first look; silent about a level
    // without a scene.
    std::optional<std::string> FindSceneForLevel(int level);

    std::string loadingScreenScene;
    std::map<int, std::optional<std::string>> levels;
    std::set<int> reportedMissing;
};

}  // namespace Pim
