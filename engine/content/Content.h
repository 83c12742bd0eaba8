#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/content/AssetCatalogue.h"
#include "engine/core/ServiceSlot.h"

namespace engine {

class Scene;

struct ContentSettings {
    // The content folder: scenes, templates and data assets (docs/content.md).
    std::filesystem::path Root = "content";
};

// The game's content service: the asset catalogue over the content folder and the scene builder
// of the engine's scene manager, so LoadSceneAsync("menu") builds scenes/menu.scene.json.
//
// At most one exists at a time, and it is current (Current()) from construction to destruction;
// code for which content is optional (tests without any) asks HasCurrent() first. The stand-in
// has an empty catalogue and no part in any engine. Made after the Engine, it installs its scene
// builder
// and the build list into that engine's scene manager; the build list is the data asset
// "BuildList" (a JSON list of scene names) when it can be read and names at least one scene, else
// every scene name in sorted order (a file that cannot be read, is not a list or names no scene
// is reported). Its destructor removes the builder again.
class Content : public ServiceSlot<Content> {
public:
    static constexpr std::string_view SERVICE_NAME = "content service";
    static Content& StandIn();

    explicit Content(ContentSettings settings = {});
    ~Content();
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    AssetCatalogue& Catalogue() { return catalogue; }
    const AssetCatalogue& Catalogue() const { return catalogue; }

    // Builds the scene called `name` into `into` (what the scene manager calls, inside its
    // ActivationBatch). False when there is no such scene; problems inside it are reported and
    // loading goes on.
    bool BuildScene(Scene& into, std::string_view name) const;

    // Installs the builder and the build list into the running engine again (after Refresh of
    // the catalogue, say).
    void InstallIntoEngine();

    // True when the last install took the build list from the "BuildList" asset; false when that
    // asset is missing or unusable and the list is every scene in name order, which says nothing
    // about where the game starts.
    bool BuildListFromAsset() const { return buildListFromAsset; }

private:
    struct StandInTag {};
    explicit Content(StandInTag);

    AssetCatalogue catalogue;
    bool buildListFromAsset = false;
    // Empty for the stand-in.
    std::optional<ServiceInstall<ServiceSlot<Content>>> installed;
};

}  // namespace engine
