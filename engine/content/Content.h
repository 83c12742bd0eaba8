#pragma once

#include <filesystem>
#include <string_view>

#include "engine/content/AssetCatalogue.h"

namespace engine {

class Scene;

struct ContentSettings {
    // The content folder: scenes, templates and data assets (docs/content.md).
    std::filesystem::path Root = "content";
};

// The game's content service: the asset catalogue over the content folder and the scene builder
// of the engine's scene manager, so LoadSceneAsync("menu") builds scenes/menu.scene.json.
//
// At most one exists at a time (Current). Made after the Engine, it installs its scene builder
// and the build list into that engine's scene manager; the build list is the data asset
// "BuildList" (a JSON list of scene names) when there is one, else every scene name in sorted
// order. Its destructor removes the builder again.
class Content {
public:
    explicit Content(ContentSettings settings = {});
    ~Content();
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    // The live content service, or null.
    static Content* Current();

    AssetCatalogue& Catalogue() { return catalogue; }
    const AssetCatalogue& Catalogue() const { return catalogue; }

    // Builds the scene called `name` into `into` (what the scene manager calls, inside its
    // ActivationBatch). False when there is no such scene; problems inside it are reported and
    // loading goes on.
    bool BuildScene(Scene& into, std::string_view name) const;

    // Installs the builder and the build list into the running engine again (after Refresh of
    // the catalogue, say).
    void InstallIntoEngine();

private:
    AssetCatalogue catalogue;
};

}  // namespace engine
