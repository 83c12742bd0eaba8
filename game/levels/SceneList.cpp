/*
 * Keeps one scene list in a static optional that readers reach through GetAsset, which tries to
 * load it whenever it is empty. GetScenes returns a copy of the names, so a later reload does not
 * disturb its callers.
 */
#include "game/levels/SceneList.h"

#include <utility>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace Pim {

std::optional<SceneList> SceneList::asset;

const SceneList* SceneList::GetAsset() {
    if (!asset) {
        ReloadAsset();
    }
    // Points into the static optional, so the pointer must not be kept across ReloadAsset or
    // UseAsset.
    return asset ? &*asset : nullptr;
}

void SceneList::ReloadAsset() {
    asset.reset();
    if (engine::Content::HasCurrent()) {
        asset = engine::Content::Current().Catalogue().LoadData<SceneList>(AssetName);
    }
}

std::vector<std::string> SceneList::GetScenes() {
    if (const SceneList* list = GetAsset()) {
        return list->Scenes;
    }
    engine::Log::Warning("Can't find asset with scene list");
    return {};
}

void SceneList::UseAsset(std::optional<SceneList> list) {
    asset = std::move(list);
}

void SceneList::Reflect(engine::TypeBuilder<SceneList>& type) {
    type.Name("Pim.SceneList").Field("Scenes", &SceneList::Scenes);
}

}  // namespace Pim
