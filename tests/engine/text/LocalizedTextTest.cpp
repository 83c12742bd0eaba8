// Texts of a scene that name a key: loaded from a small content folder in Swedish, switched to
// English while the scene runs (hidden screens too), and a key no table has shown as itself and
// reported once.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/Content.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TextRenderer.h"
#include "engine/text/LocalizedText.h"
#include "engine/text/Strings.h"
#include "engine/text/TextTypes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

namespace engine::text {
namespace {

constexpr const char* ROOM_SCENE = R"({"objects": [
  {"name": "Canvas", "children": [
    {"name": "Title", "components": [
      {"type": "engine.ui.Text", "FontSize": 72},
      {"type": "engine.text.LocalizedText", "Key": "menu.who"}]},
    {"name": "Panel", "active": false, "children": [
      {"name": "Save", "components": [
        {"type": "engine.text.LocalizedText", "Key": "menu.save"},
        {"type": "engine.ui.Text"}]}]},
    {"name": "Typo", "components": [
      {"type": "engine.ui.Text"},
      {"type": "engine.text.LocalizedText", "Key": "menu.sav"}]}]},
  {"name": "Sign", "components": [
    {"type": "engine.render.TextRenderer"},
    {"type": "engine.text.LocalizedText", "Key": "level.name", "Arguments": ["3"]}]}
]})";

class LocalizedTexts : public engine::testing::EngineFixture {
protected:
    LocalizedTexts() {
        TypeRegistry& types = TypeRegistry::Instance();
        ui::RegisterUiTypes(types);
        render::RegisterRenderTypes(types);
        RegisterTextTypes(types);
        Write("data/strings/sv.json",
              R"({"menu.who": "Vem spelar?", "menu.save": "Spara", "level.name": "Nivå {0}"})");
        Write("data/strings/en.json",
              R"({"menu.who": "Who is playing?", "menu.save": "Save", "level.name": "Level {0}"})");
        // A data asset elsewhere is no table.
        Write("data/Other.json", R"({"menu.who": "Nej"})");
        Write("scenes/room.scene.json", ROOM_SCENE);
        content = std::make_unique<Content>(ContentSettings{folder.Path()});
        strings = std::make_unique<Strings>(Strings::LoadTables(content->Catalogue()));
        strings->AttachTo(GetEngine());
        installed.emplace(*strings);
    }

    void Write(const std::string& relative, const std::string& text) {
        const auto path = folder.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    void LoadRoom() {
        GetEngine().Scenes().LoadSceneAsync("room");
        Step(2);
        ASSERT_NE(FindByName("Canvas"), nullptr);
    }

    // What a person reads: Title, the hidden panel's Save, Typo and the sign, one a line.
    static std::string Shown() {
        GameObject* canvas = FindByName("Canvas");
        std::string text;
        for (const char* path : {"Title", "Panel/Save", "Typo"}) {
            text +=
                canvas->GetTransform().Find(path)->GetGameObject().GetComponent<ui::Text>()->Value;
            text += "\n";
        }
        return text + FindByName("Sign")->GetComponent<render::TextRenderer>()->Text;
    }

    const engine::testing::TempFolder folder{"pim-localized-text"};
    std::unique_ptr<Content> content;
    std::unique_ptr<Strings> strings;
    std::optional<ServiceInstall<Strings>> installed;
};

TEST_F(LocalizedTexts, ASceneSpeaksSwedishThenEnglish) {
    EXPECT_EQ(strings->Languages(), (std::vector<std::string>{"en", "sv"}));
    int changes = 0;
    const Connection changed = strings->LanguageChanged().Subscribe([&changes] { ++changes; });

    LoadRoom();
    // The hidden panel has its words before it is ever shown.
    EXPECT_EQ(Shown(), "Vem spelar?\nSpara\nmenu.sav\nNivå 3");

    strings->SetLanguage("en");
    EXPECT_EQ(Shown(), "Who is playing?\nSave\nmenu.sav\nLevel 3");
    EXPECT_EQ(changes, 1);
    strings->SetLanguage("en");
    EXPECT_EQ(changes, 1);

    // A language the game has no words for speaks Swedish.
    strings->SetLanguage("fi");
    EXPECT_EQ(Shown(), "Vem spelar?\nSpara\nmenu.sav\nNivå 3");
    EXPECT_EQ(changes, 2);
}

TEST_F(LocalizedTexts, AMissingKeyShowsItselfAndIsReportedOnce) {
    LoadRoom();
    strings->SetLanguage("en");
    LoadRoom();
    FindByName("Canvas")->GetTransform().Find("Panel")->GetGameObject().SetActive(true);
    Step();
    EXPECT_EQ(Shown(), "Who is playing?\nSave\nmenu.sav\nLevel 3");
    const std::vector<std::string> expected = {
        "scenes/room.scene.json: Canvas/Typo: no string table has the key 'menu.sav'; the key "
        "shows "
        "instead"};
    EXPECT_EQ(LogSink().Messages(LogLevel::Warning), expected);
}

TEST_F(LocalizedTexts, CodeNamesAnotherKey) {
    LoadRoom();
    auto* title = FindByName("Canvas")
                      ->GetTransform()
                      .Find("Title")
                      ->GetGameObject()
                      .GetComponent<LocalizedText>();
    title->SetKey("menu.save");
    EXPECT_EQ(Shown(), "Spara\nSpara\nmenu.sav\nNivå 3");
    strings->SetLanguage("en");
    EXPECT_EQ(Shown(), "Save\nSave\nmenu.sav\nLevel 3");
}

// A table that cannot be read is reported and left out: English then speaks Swedish, and the
// rest of the game goes on.
TEST_F(LocalizedTexts, AnUnreadableTableIsLeftOut) {
    Write("data/strings/en.json", R"({"menu.who": "Who)");
    Write("data/strings/fi.json", R"(["Kuka pelaa?"])");
    const AssetCatalogue catalogue(folder.Path());
    LogSink().Clear();
    Strings::Tables tables = Strings::LoadTables(catalogue);
    EXPECT_EQ(LogSink().Messages(LogLevel::Warning).size(), 2U);
    EXPECT_FALSE(tables.contains("en"));
    ASSERT_TRUE(tables.contains("fi"));
    EXPECT_EQ(tables.at("fi").Size(), 0U);
    Strings speaking(std::move(tables), "en");
    EXPECT_EQ(speaking.Language(), "sv");
    EXPECT_EQ(speaking.Text("menu.who"), "Vem spelar?");
}

// Without a string service (a test of something else) the texts stay as they are, silently.
TEST_F(LocalizedTexts, WithoutTablesNothingChanges) {
    installed.reset();
    strings.reset();
    LoadRoom();
    EXPECT_EQ(Shown(), "\n\n\n");
    EXPECT_EQ(WarningCount(), 0U);
}

}  // namespace
}  // namespace engine::text
