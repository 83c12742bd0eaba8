/*
 * Maps level numbers to scene names by matching patterns against the scene list, and finds the
 * loading screen in the same way. Lookups by number end in FindSceneForLevel, which scans the list
 * on the first request for a level and stores the outcome, found or not. Searches by scene name
 * walk the level range through that same cache. OnEnable fills it ahead of time for the instance
 * that is kept.
 */
#include "game/levels/LevelManager.h"

#include <charconv>
#include <regex>
#include <system_error>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/framework/GameSingleton.h"
#include "game/framework/StringExtensions.h"
#include "game/levels/SceneList.h"

namespace Pim {

namespace {

const std::regex& LoadingScreenPattern() {
    // A function-local static, so the pattern is compiled once, on first use, and not for each
    // scene name.
    static const std::regex pattern(".*loading", std::regex::ECMAScript | std::regex::icase);
    return pattern;
}

// Group 1 is the level number; the greedy ".*" makes it the number after the last "level".
const std::regex& LevelPattern() {
    // A last "level" without digits behind it does not spoil the match: for "Level2_sublevel" the
    // search falls back to the first one and gives 2.
    static const std::regex pattern(".*level[^\\d]*(\\d+)[^\\d]*",
                                    std::regex::ECMAScript | std::regex::icase);
    return pattern;
}

// The level number a scene name gives, or none (no match, or digits too many for an int).
std::optional<int> LevelNumberOf(const std::string& sceneName) {
    std::smatch match;
    if (!std::regex_search(sceneName, match, LevelPattern())) {
        return std::nullopt;
    }
    const std::string digits = match[1].str();
    int number = 0;
    // from_chars reports a number too large for an int as an error instead of throwing, so
    // "Level99999999999" counts as no level. Leading zeros are fine: "03" gives 3.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

LevelManager& LevelManager::Instance() {
    return Utils::GameSingleton<LevelManager>::FindOrMake("LevelManager",
                                                          Utils::SingletonHome::UnderHolder);
}

std::string LevelManager::LoadingScreen() {
    return Instance().GetLoadingScreenScene();
}

std::optional<std::string> LevelManager::GetLevel(int level) {
    return Instance().GetSceneForLevel(level);
}

int LevelManager::GetLevel(std::string_view sceneName) {
    LevelManager& registry = Instance();
    for (int level = MinLevel; level <= MaxLevel; ++level) {
        // Goes through the cached winners, so a scene that lost its level to a later name in the
        // list gives -1 here.
        const std::optional<std::string> scene = registry.FindSceneForLevel(level);
        if (scene && *scene == sceneName) {
            return level;
        }
    }
    return -1;
}

int LevelManager::GetCurrentLevel() {
    const std::string& active = engine::Engine::Current().Scenes().ActiveScene().Name();
    for (int level = MinLevel; level <= MaxLevel; ++level) {
        const std::optional<std::string> scene = FindSceneForLevel(level);
        if (scene && Utils::StringExtensions::RoughlyEquals(*scene, active)) {
            return level;
        }
    }
    return -1;
}

std::vector<std::string> LevelManager::GetScenes() const {
    return SceneList::GetScenes();
}

std::string LevelManager::GetLoadingScreenScene() {
    // An empty name means not found yet. A failed search therefore is not remembered: the next
    // call scans the list and warns again.
    if (!Utils::StringExtensions::RoughlyEquals(loadingScreenScene, "")) {
        return loadingScreenScene;
    }
    std::string chosen;
    for (const std::string& scene : GetScenes()) {
        if (!std::regex_search(scene, LoadingScreenPattern())) {
            continue;
        }
        // With three candidates there are two warnings, each naming the winner so far and the
        // scene that replaces it.
        if (!chosen.empty()) {
            Warning({"Both of scenes", chosen, "and", scene, "looks like a loading screen"});
        }
        chosen = scene;
    }
    if (chosen.empty()) {
        Warning("No loading screen found");
    }
    loadingScreenScene = chosen;
    return chosen;
}

std::optional<std::string> LevelManager::GetSceneForLevel(int level) {
    std::optional<std::string> found = FindSceneForLevel(level);
    // insert reports true only for a number not yet in the set, which limits the warning to one
    // per level. Levels that have a scene never enter the set.
    if (!found && reportedMissing.insert(level).second) {
        Warning({"Found no scene for level", level});
    }
    return found;
}

std::optional<std::string> LevelManager::FindSceneForLevel(int level) {
    if (const auto cached = levels.find(level); cached != levels.end()) {
        // A stored empty result is a hit as well, so a level without a scene costs one scan, not
        // one per request.
        return cached->second;
    }
    std::optional<std::string> found;
    for (const std::string& scene : GetScenes()) {
        // An empty optional is unequal to every int, so names that give no number are passed over
        // here too.
        if (LevelNumberOf(scene) != level) {
            continue;
        }
        if (found) {
            Warning({"Found scene", scene, "for level", level,
                     "but there's already another scene for that level:", *found});
        }
        found = scene;
    }
    levels.emplace(level, found);
    return found;
}

// 1. a second registry removes itself; 2. the first one is kept and moves under the persistent
// holder; 3. the caches are filled, and the levels without a scene are listed in one debug line.
void LevelManager::OnEnable() {
    if (!Utils::GameSingleton<LevelManager>::Keep(*this, engine::DuplicatePolicy::DestroyComponent,
                                                  Utils::SingletonHome::UnderHolder)) {
        return;
    }
    GetLoadingScreenScene();
    std::string missing;
    for (int level = MinLevel; level <= MaxLevel; ++level) {
        // The silent lookup leaves reportedMissing untouched, so the first real request for such a
        // level still gets its warning.
        if (!FindSceneForLevel(level)) {
            missing += (missing.empty() ? "" : ", ") + std::to_string(level);
        }
    }
    if (!missing.empty()) {
        engine::Log::Debug("[Pim.LevelManager] Levels without a scene: " + missing,
                           &GetGameObject());
    }
}

void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& type) {
    type.Name("Pim.LevelManager").Base<Utils::CustomComponent>();
}

}  // namespace Pim
