// The words of the shipped game: no scene or template writes a text of its own, every key names
// a text in every table, and the menu speaks Swedish or English as --language asks, in its texts
// and in the guide's lines.

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GameRuntime.h"
#include "app/TypeRegistration.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/text/Strings.h"
#include "engine/ui/Text.h"

namespace pim::app {
namespace {

using Json = nlohmann::ordered_json;

// Walks the objects of one content file and says, one a line, where a text is written into it
// and where a key names no text of some table.
class WrittenTextFinder {
public:
    // The tables are kept by reference and must outlive the finder; the file name is only used to
    // begin each problem line.
    WrittenTextFinder(std::string file, const engine::text::Strings::Tables& tables)
        : file(std::move(file)), tables(tables) {}

    // Goes depth first, checking an object's own components before its children and handing its
    // path down, so a nested label is reported as, for example, MainMenu/LevelsButton/Label.
    // Anything that is not a JSON object is passed over, as are components or children that are
    // not arrays.
    void Object(const Json& node, const std::string& parentPath) {
        if (!node.is_object()) {
            return;
        }
        // An object without a name of its own goes by the template it is made from, and failing
        // that by a general name, so that every part of a reported path has something to show.
        const std::string name = node.contains("name") && node["name"].is_string()
                                     ? node["name"].get<std::string>()
                                     : node.value("template", std::string("GameObject"));
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (const auto components = node.find("components");
            components != node.end() && components->is_array()) {
            for (const Json& component : *components) {
                Component(component, path);
            }
        }
        if (const auto children = node.find("children");
            children != node.end() && children->is_array()) {
            for (const Json& child : *children) {
                Object(child, path);
            }
        }
    }

    // Grows by one line for each problem found and stays empty for a file without any; the caller
    // reads it after the walk.
    std::string problems;

private:
    // A component is checked in one of two ways: a localized text by its key, against every table,
    // and any other type by whether it fills in a string field called Text.
    void Component(const Json& component, const std::string& path) {
        const std::string type = component.value("type", std::string());
        if (type == "engine.text.LocalizedText") {
            const std::string key = component.value("Key", std::string());
            // Each table lacking the key adds its own line, so a key missing from two languages is
            // reported twice.
            for (const auto& [language, table] : tables) {
                if (table.Find(key) == nullptr) {
                    problems +=
                        file + ": " + path + ": '" + key + "' has no text in " + language + "\n";
                }
            }
            return;
        }
        // The registry tells whether the type has a Text field at all, so the types must be
        // registered before the walk; the ShippedText fixture does that in its constructor.
        const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(type);
        const engine::FieldInfo* field = info == nullptr ? nullptr : info->FindField("Text");
        if (info == nullptr) {
            // An unknown type counts as a problem too, since without its fields nobody can tell
            // whether it writes a text.
            problems += file + ": " + path + ": unknown type '" + type + "'\n";
        } else if (field != nullptr && field->Type().Kind == engine::FieldKind::String &&
                   component.contains("Text") && component["Text"] != "") {
            // Only a non-empty value in a string field gets here; a Text field of another kind, or
            // one left empty, is accepted. The value is dumped as JSON, so quotes and line breaks
            // appear escaped and the report keeps to one line a problem.
            problems +=
                file + ": " + path + ": " + type + " writes " + component["Text"].dump() + "\n";
        }
    }

    std::string file;
    const engine::text::Strings::Tables& tables;
};

// Reads the real content folder of the source tree, so these tests fail on a mistake in the
// shipped scenes, templates or tables and not just on one in the code.
class ShippedText : public ::testing::Test {
protected:
    ShippedText() : catalogue(PIM_CONTENT_ROOT) { RegisterAllTypes(); }

    engine::AssetCatalogue catalogue;
};

// Problems from all files are gathered and compared once at the end, so one failing run lists
// everything there is to mend.
TEST_F(ShippedText, NoSceneOrTemplateWritesATextOfItsOwn) {
    const engine::text::Strings::Tables tables = engine::text::Strings::LoadTables(catalogue);
    ASSERT_TRUE(tables.contains("sv"));
    ASSERT_TRUE(tables.contains("en"));
    std::string problems;
    std::size_t files = 0;
    for (const engine::AssetKind kind : {engine::AssetKind::Scene, engine::AssetKind::Template}) {
        for (const std::string& name : catalogue.Names(kind)) {
            const std::optional<std::string> text = catalogue.ReadText(kind, name);
            ASSERT_TRUE(text) << name;
            const Json document = Json::parse(*text);
            // The finder is made anew for each file because the file name it reports is fixed when
            // it is built.
            WrittenTextFinder finder(*catalogue.FindFile(kind, name), tables);
            if (kind == engine::AssetKind::Template) {
                // A template's document is itself the root object, while a scene holds a list of
                // roots under "objects".
                finder.Object(document, "");
            } else {
                for (const Json& root : document.value("objects", Json::array())) {
                    finder.Object(root, "");
                }
            }
            problems += finder.problems;
            ++files;
        }
    }
    // Without this, a catalogue that found no files would pass, as no files also means no
    // problems.
    EXPECT_GT(files, 0U);
    EXPECT_EQ(problems, "");
}

// A text added to one table only would show in Swedish in the other languages.
TEST_F(ShippedText, EveryTableHasEveryKeyOfTheSwedishOne) {
    const engine::text::Strings::Tables tables = engine::text::Strings::LoadTables(catalogue);
    ASSERT_TRUE(tables.contains("sv"));
    std::set<std::string> swedish;
    for (const auto& [key, text] : tables.at("sv").All()) {
        swedish.insert(key);
    }
    for (const auto& [language, table] : tables) {
        SCOPED_TRACE(language);
        std::set<std::string> keys;
        for (const auto& [key, text] : table.All()) {
            keys.insert(key);
            // An empty text would pass the comparison of keys and yet leave a label blank.
            EXPECT_FALSE(text.empty()) << key;
        }
        // Comparing whole sets works both ways: a key missing from this table fails, and so does
        // one that the Swedish table lacks. The order of the entries does not matter.
        EXPECT_EQ(keys, swedish);
    }
}

// Each row is one command line with the language expected from it. A locale is cut down to its
// language, so en_GB.UTF-8 gives en, while C and 12 name no language and are refused with an error
// that mentions the option. Without the option the language is left empty.
TEST(LanguageOption, TakesALanguageCodeOrALocale) {
    struct Row {
        const char* name;
        std::vector<std::string_view> arguments;
        const char* language;  // null: refused
    };
    const std::vector<Row> rows = {
        {"none", {}, ""},
        {"a code", {"--language", "en"}, "en"},
        {"joined", {"--language=sv"}, "sv"},
        {"a locale", {"--language", "en_GB.UTF-8"}, "en"},
        {"the C locale", {"--language", "C"}, nullptr},
        {"no language", {"--language", "12"}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ParseResult result = ParseCommandLine(row.arguments);
        if (row.language == nullptr) {
            EXPECT_FALSE(result.Options);
            EXPECT_NE(result.Error.find("--language"), std::string::npos) << result.Error;
        } else {
            ASSERT_TRUE(result.Options) << result.Error;
            EXPECT_EQ(result.Options->Language, row.language);
        }
    }
}

// The game's menu as the app opens it, headless, in each language: every label of the profile
// list, the main menu and the rename panel (hidden until a pencil is tapped) reads right, and
// nothing is reported.
TEST(LanguageRun, TheMenuSpeaksTheLanguageAskedFor) {
    struct Row {
        const char* language;
        std::map<std::string, std::string> labels;  // by path below the canvas
    };
    const std::vector<Row> rows = {
        {"sv",
         {{"ProfileMenu/Title", "Vem spelar?"},
          {"MainMenu/Title", "Pim"},
          {"MainMenu/LevelsButton/Label", "Nivåer"},
          {"MainMenu/ChangePlayerButton/Label", "Byt spelare"},
          {"EditUserPanel/Window/Box/Heading", "Vad heter du?"},
          {"EditUserPanel/Window/Box/SaveButton/Label", "Spara"},
          {"ProfileMenu/ProfileList/Content/ProfileMenuAddUser/Label", "Ny spelare"}}},
        {"en",
         {{"ProfileMenu/Title", "Who is playing?"},
          {"MainMenu/Title", "Pim"},
          {"MainMenu/LevelsButton/Label", "Levels"},
          {"MainMenu/ChangePlayerButton/Label", "Change player"},
          {"EditUserPanel/Window/Box/Heading", "What is your name?"},
          {"EditUserPanel/Window/Box/SaveButton/Label", "Save"},
          {"ProfileMenu/ProfileList/Content/ProfileMenuAddUser/Label", "New player"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        // Each language gets an empty data folder of its own; with a shared one the second run
        // would find the first run's profile and would not meet a new child.
        const engine::testing::TempFolder data{"pim-language-run"};
        AppOptions options;
        options.Headless = true;
        options.Scene = "menu";
        options.Language = row.language;
        options.DataDir = data.Path().string();
        std::ostringstream errors;
        auto runtime =
            GameRuntime::Open(options,
                              engine::render::OffscreenTarget::Create(GameRuntime::HEADLESS_WIDTH,
                                                                      GameRuntime::HEADLESS_HEIGHT),
                              RunMode::Headless, errors);
        ASSERT_NE(runtime, nullptr) << errors.str();
        // The scene is not there at once but loaded at the end of a frame, so a few frames must
        // pass before its name and objects are checked.
        for (int frame = 0; frame < 10; ++frame) {
            runtime->Step(AppOptions::FRAME_SECONDS);
        }
        ASSERT_EQ(runtime->ActiveSceneName(), "menu");
        engine::GameObject* canvas = engine::FindByName("Canvas");
        ASSERT_NE(canvas, nullptr);
        for (const auto& [path, label] : row.labels) {
            SCOPED_TRACE(path);
            // Searching by path from the canvas also reaches objects that are switched off, which
            // the labels of the hidden rename panel need.
            const engine::Transform* found = canvas->GetTransform().Find(path);
            ASSERT_NE(found, nullptr);
            const auto* text = found->GetGameObject().GetComponent<engine::ui::Text>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->Value, label);
        }
        // The first profile keeps the name it is stored with, whatever the language.
        const engine::Transform* tile = canvas->GetTransform().Find(
            "ProfileMenu/ProfileList/Content/ProfileMenuItem/ProfileName");
        ASSERT_NE(tile, nullptr);
        // Both rows expect the Swedish default name, as this is stored data and not a key looked
        // up in the tables.
        EXPECT_EQ(tile->GetGameObject().GetComponent<engine::ui::Text>()->Value, "Spelare 1");
        // The guide greets the new child in that language too.
        auto& audio = engine::audio::AudioService::Current();
        // The cast is to a reference, so it throws if the headless runtime plays through any other
        // backend; the records show what was asked to play without a sound being heard.
        const auto& played =
            dynamic_cast<engine::audio::RecordingAudioBackend&>(audio.Backend()).Records();
        // Finds the first greeting by its group, which is the same in both languages; only the
        // variation chosen within the group tells them apart.
        const auto greeting = std::find_if(played.begin(), played.end(), [](const auto& record) {
            return record.Group == "onboarding.vo.present_tumbo";
        });
        ASSERT_NE(greeting, played.end());
        // The record holds an index into the group's variations, and that variation carries the
        // language compared here. Since at() checks its range, a negative index, turned into a
        // huge unsigned number by the cast, throws instead of reading outside the list.
        EXPECT_EQ(audio.Library()
                      .FindGroup(greeting->Group)
                      ->Variations.at(static_cast<std::size_t>(greeting->Variation))
                      .Language,
                  row.language);
        EXPECT_EQ(runtime->Warnings(), 0);
        EXPECT_EQ(runtime->Errors(), 0);
    }
}

}  // namespace
}  // namespace pim::app
