/*
 * Chooses which language's table answers a key and pushes the resulting words into scenes. Tables
 * are gathered from the asset catalogue and handed to the constructor; after that the language in
 * use is what changes. SetLanguage rewrites the loaded scenes and then raises its event, while
 * AttachTo covers scenes that load later. Both go through ApplyTo, which hands this service to
 * each LocalizedText.
 */
#include "engine/text/Strings.h"

#include <nlohmann/json.hpp>

#include "engine/content/AssetCatalogue.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/text/LocalizedText.h"

namespace engine::text {
namespace {

bool HasTable(const Strings::Tables& tables, const std::string_view code) {
    return tables.find(code) != tables.end();
}

}  // namespace

Strings::Strings(Tables tables, const std::string_view language) : tables(std::move(tables)) {
    SetLanguage(language);
}

Strings::~Strings() = default;

Strings::Tables Strings::LoadTables(const AssetCatalogue& catalogue) {
    Tables tables;
    for (const std::string& name : catalogue.Names(AssetKind::Data)) {
        const std::string* file = catalogue.FindFile(AssetKind::Data, name);
        // The asset's name becomes the language code, so this folder test keeps other data assets
        // from turning up as languages.
        if (file == nullptr || !file->starts_with(STRING_TABLE_FOLDER)) {
            continue;
        }
        if (const auto json = catalogue.LoadDataJson(name)) {
            tables.emplace(name, StringTable::FromJson(*json, *file));
        }
    }
    return tables;
}

Strings& Strings::StandIn() {
    static Strings keysOnly{Tables{}};
    return keysOnly;
}

// The handler holds a raw this, so the subscription must not outlive the service.
void Strings::AttachTo(Engine& engine) {
    sceneLoaded =
        engine.Scenes().SceneLoaded().Subscribe([this](Scene& scene, LoadMode) { ApplyTo(scene); });
}

std::vector<std::string> Strings::Languages() const {
    std::vector<std::string> codes;
    for (const auto& [code, table] : tables) {
        codes.push_back(code);
    }
    return codes;
}

void Strings::SetLanguage(const std::string_view code) {
    std::string chosen(code);
    if (!HasTable(tables, chosen)) {
        // Content without any table (a small test world) has no words to choose between.
        if (!tables.empty()) {
            Log::Warning("There is no string table for the language '" + chosen + "'; speaking " +
                         std::string(DEFAULT_LANGUAGE));
        }
        chosen = DEFAULT_LANGUAGE;
    }
    // Compared after the fallback, so asking for a missing language while the default is in use
    // rewrites nothing and raises no event.
    if (chosen == language) {
        return;
    }
    // Set before the scenes are rewritten, because Text looks up by this member. Listeners run
    // last, after the loaded scenes have been gone through.
    language = std::move(chosen);
    if (Engine* engine = Engine::CurrentOrNull()) {
        for (Scene* scene : engine->Scenes().SearchOrder()) {
            ApplyTo(*scene);
        }
    }
    languageChanged.Invoke();
}

std::string Strings::Text(const std::string_view key, const std::string_view where,
                          const Object* context) {
    const auto table = tables.find(language);
    if (table != tables.end()) {
        if (const std::string* text = table->second.Find(key)) {
            return *text;
        }
    }
    const std::string place = where.empty() ? std::string() : std::string(where) + ": ";
    const auto fallback = tables.find(DEFAULT_LANGUAGE);
    if (fallback != tables.end()) {
        if (const std::string* text = fallback->second.Find(key)) {
            // The insert succeeds only the first time, which limits the log to one line per
            // language and key: "menu.save" missing in "en" warns once, and once more if another
            // language in use lacks it too. The warning therefore names only the first asker.
            if (reported.emplace(language, std::string(key)).second) {
                Log::Warning(place + "the key '" + std::string(key) + "' has no text in '" +
                                 language + "'; it shows in " + std::string(DEFAULT_LANGUAGE),
                             context);
            }
            return *text;
        }
    }
    // Filed without a language, so a key missing everywhere is reported once, not again after each
    // language change.
    if (reported.emplace(std::string(), std::string(key)).second) {
        Log::Warning(
            place + "no string table has the key '" + std::string(key) + "'; the key shows instead",
            context);
    }
    return std::string(key);
}

void Strings::ApplyTo(const Scene& scene) {
    for (GameObject* root : scene.RootObjects()) {
        for (LocalizedText* text :
             root->GetComponentsInChildren<LocalizedText>(IncludeInactive::Yes)) {
            text->Apply(*this);
        }
    }
}

}  // namespace engine::text
