#include "engine/content/Content.h"

#include <cassert>

#include <nlohmann/json.hpp>

#include "engine/content/ContentReporter.h"
#include "engine/content/JsonForms.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

constexpr std::string_view BUILD_LIST = "BuildList";

}  // namespace

Content::Content(ContentSettings settings) : catalogue(std::move(settings.Root)) {
    assert(!HasCurrent() && "one Content at a time");
    installed.emplace(*this);
    InstallIntoEngine();
}

Content::Content(StandInTag /*tag*/) : catalogue(std::filesystem::path()) {}

Content::~Content() {
    // The builder holds `this`, so it must be gone before the object is. The engine is looked up
    // again because it may have ended first.
    if (installed) {
        if (Engine* engine = Engine::CurrentOrNull()) {
            engine->Scenes().SetSceneBuilder(nullptr);
        }
    }
}

Content& Content::StandIn() {
    static Content empty{StandInTag{}};
    return empty;
}

// False means the scene has no file or it cannot be read; once the text is there the result is
// true, whatever LoadSceneFromText makes of it.
bool Content::BuildScene(Scene& into, std::string_view name) const {
    const std::string* file = catalogue.FindFile(AssetKind::Scene, name);
    if (file == nullptr) {
        return false;
    }
    const auto text = catalogue.ReadText(AssetKind::Scene, name);
    if (!text) {
        return false;
    }
    LoadSceneFromText(*text, into, SceneLoadOptions{*file, &catalogue});
    return true;
}

// Without a current engine nothing is installed, so the engine has to exist when this runs.
void Content::InstallIntoEngine() {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) {
        return;
    }
    engine->Scenes().SetSceneBuilder(
        [this](Scene& into, std::string_view name) { return BuildScene(into, name); });

    std::vector<std::string> buildList;
    // Looked up first because the list is optional: LoadDataJson would warn about a missing one.
    if (const std::string* file = catalogue.FindFile(AssetKind::Data, BUILD_LIST)) {
        ContentReporter reporter;
        const auto json = catalogue.LoadDataJson(BUILD_LIST);
        if (json && json->is_array()) {
            for (const auto& item : *json) {
                if (!item.is_string()) {
                    reporter.Warn(*file, "", "a scene name is a string, not " + JsonPreview(item));
                    continue;
                }
                const auto name = item.get<std::string>();
                // An unknown scene is reported but stays in the list, so later ones keep their
                // places: in ["menu", "gone", "level"], "level" remains at position 2.
                if (catalogue.FindFile(AssetKind::Scene, name) == nullptr) {
                    reporter.Warn(*file, "", "no scene called '" + name + "'");
                }
                buildList.push_back(name);
            }
            if (buildList.empty()) {
                reporter.Warn(*file, "", "the build list names no scene");
            }
        } else if (json) {
            // Only for JSON that parsed but is no list; LoadDataJson has already reported a file
            // that failed.
            reporter.Warn(*file, "", "the build list is a JSON list of scene names");
        }
    }
    // Without a list to follow, scenes still get build indices, in name order; which scene the
    // game starts in is then for the game to say (BuildListFromAsset).
    buildListFromAsset = !buildList.empty();
    if (!buildListFromAsset) {
        buildList = catalogue.Names(AssetKind::Scene);
    }
    engine->Scenes().SetBuildList(std::move(buildList));
}

}  // namespace engine
