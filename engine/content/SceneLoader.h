#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class AssetCatalogue;
class Scene;

struct SceneLoadOptions {
    // The file name messages give ("scenes/level1.scene.json").
    std::string File = "scene";
    // Where the scene's templates are found; null: every template use is reported as unknown.
    const AssetCatalogue* Catalogue = nullptr;
};

struct SceneLoadResult {
    // The text was JSON (whether or not everything in it made sense).
    bool Parsed = false;
    // The root objects built, in file order.
    std::vector<Ref<GameObject>> Roots;
    // Problems reported while loading.
    std::size_t WarningCount = 0;
};

// Builds the objects of a scene file's text (docs/content.md has the format) as roots of `into`,
// inside an ActivationBatch, so Awake and OnEnable of the whole tree run once it is complete.
// Anything that does not make sense (malformed JSON, unknown types or fields, values of the wrong
// type, dangling references, missing templates) is logged as a warning naming the file and the
// object path, and the rest is still built. Never throws, whatever the text; needs a running
// Engine.
SceneLoadResult LoadSceneFromText(std::string_view text, Scene& into,
                                  const SceneLoadOptions& options = {});

}  // namespace engine
