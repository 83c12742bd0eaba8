#pragma once

// SceneList: the names of every scene of the game, a data asset of the content ("SceneList",
// e.g. data/SceneList.json = {"Scenes": ["splash", "menu", "loading", "level1"]}). The level
// registry derives the loading screen and the level numbers from these names.
//
// The asset is read once per process, on first use, from the running content service's
// catalogue; while there is none (or it has no such asset) every read tries again and the
// scene list is empty.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

struct SceneList {
    static constexpr std::string_view AssetName = "SceneList";

    // Scene names, in the order the registry walks them.
    std::vector<std::string> Scenes;

    // The loaded asset, loading it when missing; null when it cannot be found.
    static const SceneList* GetAsset();
    // Loads the asset again from the catalogue (forgetting the one held when that fails).
    static void ReloadAsset();
    // The asset's Scenes; without an asset the engine warning "Can't find asset with scene list"
    // and an empty list.
    static std::vector<std::string> GetScenes();
    // Holds `list` as the loaded asset (none: forgets it), for tools and tests that do not read
    // the content folder.
    static void UseAsset(std::optional<SceneList> list);

    static void Reflect(engine::TypeBuilder<SceneList>& type);

private:
    static std::optional<SceneList> asset;
};

}  // namespace Pim
