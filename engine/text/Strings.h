#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ServiceSlot.h"
#include "engine/text/Language.h"
#include "engine/text/StringTable.h"

namespace engine {
class AssetCatalogue;
class Engine;
class Object;
class Scene;
}  // namespace engine

namespace engine::text {

// Where the tables live under the content root: data/strings/<language>.json is the table of
// that language ("data/strings/sv.json" is Swedish).
inline constexpr std::string_view STRING_TABLE_FOLDER = "data/strings/";

// The game's texts for people: a string table per language and the language in use. Every text a
// person reads on screen is looked up here by key; nothing on screen is written into a scene.
//
// A key that the language in use lacks shows its Swedish text; a key no table has shows the key
// itself. Each such gap is reported once (a warning naming where the key was asked for), however
// often the key is shown. One service is current at a time (Current), installed by the app or a
// test with a ServiceInstall; text that finds none installed keeps what its scene says. The
// stand-in has no table, so every key shows as itself. Main thread only.
class Strings : public ServiceSlot<Strings> {
public:
    static constexpr std::string_view SERVICE_NAME = "string table service";
    static Strings& StandIn();

    using Tables = std::map<std::string, StringTable, std::less<>>;

    // Speaks `language` when a table has it, else Swedish (reported).
    explicit Strings(Tables tables, std::string_view language = DEFAULT_LANGUAGE);
    ~Strings();
    Strings(const Strings&) = delete;
    Strings& operator=(const Strings&) = delete;

    // Every table under STRING_TABLE_FOLDER of the catalogue, by language code (the file name).
    // A table that cannot be read is reported and left out; without a Swedish table every key
    // shows as itself.
    static Tables LoadTables(const AssetCatalogue& catalogue);

    // Gives the texts of every scene that loads into `engine` (inactive objects included) their
    // words at once, so a screen shown later is already in the right language.
    void AttachTo(Engine& engine);

    // The language in use, and every language with a table, sorted.
    const std::string& Language() const { return language; }
    std::vector<std::string> Languages() const;

    // Speaks `code` from now on (Swedish when no table has it, reported when there are tables) and
    // gives every text of the loaded scenes its words again. Raises LanguageChanged when the
    // language in use changed.
    void SetLanguage(std::string_view code);
    Event<>& LanguageChanged() { return languageChanged; }

    // The text of `key`: in the language in use, else in Swedish, else the key itself. `where`
    // names the asker for the report of a gap ("scenes/menu.scene.json: Canvas/Title"), and
    // `context` is the object the warning is about.
    std::string Text(std::string_view key, std::string_view where = {},
                     const Object* context = nullptr);

    // Gives every LocalizedText of `scene` its words (inactive objects included).
    void ApplyTo(const Scene& scene);

private:
    Tables tables;
    std::string language;
    Event<> languageChanged;
    Connection sceneLoaded;
    // Gaps already reported: (language, key); a key no table has is reported under "".
    std::set<std::pair<std::string, std::string>, std::less<>> reported;
};

}  // namespace engine::text
