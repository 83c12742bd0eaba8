/*
 * Checks how content files on disk become named assets, typed data and scenes the engine can load.
 * Each test writes a small temporary content folder and points an AssetCatalogue or a Content at
 * it, then compares names, loaded values and logged warnings. Content takes only settings, yet its
 * scenes show up in the fixture engine's scene manager, so those tests build it first and then
 * question the manager. Bad input is expected to cost a warning and fall back, not to throw.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace {

using engine::AssetCatalogue;
using engine::AssetKind;
using engine::LogLevel;

// A data asset type, as the game's level list would be.
struct SceneEntry {
    std::string Name;
    int Number = 0;
    PIM_REFLECTABLE(SceneEntry);
};
// The strings are the JSON keys that LoadData matches, and the type name's last part appears in
// warnings such as "SceneList.Version".
PIM_REFLECT(SceneEntry, "Test.SceneEntry",
            .Field("Name", &SceneEntry::Name).Field("Number", &SceneEntry::Number));

struct SceneList {
    std::vector<SceneEntry> Scenes;
    // The value that remains when the JSON holds something that is not a whole number.
    int Version = 1;
    // Differs from the title in the test file, so a field that was never read would be noticed.
    std::string Title = "untitled";
    PIM_REFLECTABLE(SceneList);
};
PIM_REFLECT(SceneList, "Test.SceneList",
            .Field("Scenes", &SceneList::Scenes)
                .Field("Version", &SceneList::Version)
                .Field("Title", &SceneList::Title));

class Catalogue : public content_test::ContentFixture {};

TEST_F(Catalogue, FindsFilesByNameAnywhereUnderTheRoot) {
    // Scenes and templates are told by their double extension, wherever they lie; data assets by
    // the data folder. notes.json fits neither and must not turn up in any list.
    const content_test::TempContent files({
        {"scenes/menu.scene.json", "{}"},
        {"scenes/levels/level1.scene.json", "{}"},
        {"templates/parts/Head01.template.json", "{}"},
        {"templates/Dup.template.json", "{}"},
        {"other/Dup.template.json", "{}"},
        {"data/SceneList.json", "{}"},
        {"data/levels/TreasureList.json", "{}"},
        {"notes.json", "{}"},
    });
    const AssetCatalogue catalogue(files.Root());

    EXPECT_EQ(catalogue.Names(AssetKind::Scene), (std::vector<std::string>{"level1", "menu"}));
    // Dup is listed once although two files carry the name.
    EXPECT_EQ(catalogue.Names(AssetKind::Template), (std::vector<std::string>{"Dup", "Head01"}));
    EXPECT_EQ(catalogue.Names(AssetKind::Data),
              (std::vector<std::string>{"SceneList", "TreasureList"}));
    // Checked first because the next line dereferences the pointer; a name that is not found gives
    // null.
    ASSERT_NE(catalogue.FindFile(AssetKind::Template, "Head01"), nullptr);
    EXPECT_EQ(*catalogue.FindFile(AssetKind::Template, "Head01"),
              "templates/parts/Head01.template.json");
    EXPECT_EQ(catalogue.FindFile(AssetKind::Scene, "Menu"), nullptr);  // names are exact
    // The first in path order wins, and the other is reported.
    EXPECT_EQ(*catalogue.FindFile(AssetKind::Template, "Dup"), "other/Dup.template.json");
    EXPECT_TRUE(LogSink().Contains(
        LogLevel::Warning,
        "templates/Dup.template.json: another template is called 'Dup' (other/Dup.template.json)"));
}

TEST_F(Catalogue, DataAssetsLoadTypedOrAsJson) {
    // Two kinds of damage: SceneList is valid JSON with one value of the wrong type, while Broken
    // is cut off and cannot be parsed at all.
    const content_test::TempContent files({
        {"data/SceneList.json", R"({"Scenes": [{"Name": "level1", "Number": 1},
                                                {"Name": "level2", "Number": 2}],
                                    "Version": "two", "Title": "Advent"})"},
        {"data/Broken.json", R"({"Scenes": )"},
    });
    const AssetCatalogue catalogue(files.Root());

    // One bad field does not fail the asset: the fields around it, Scenes before and Title after,
    // are still filled in.
    const auto list = catalogue.LoadData<SceneList>("SceneList");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->Scenes.size(), 2U);
    EXPECT_EQ(list->Scenes[1].Name, "level2");
    EXPECT_EQ(list->Scenes[1].Number, 2);
    EXPECT_EQ(list->Version, 1);  // the bad value is reported and the default kept
    EXPECT_EQ(list->Title, "Advent");
    EXPECT_TRUE(LogSink().Contains(
        LogLevel::Warning, "data/SceneList.json: SceneList.Version: expected a whole number"));

    // The same file as plain JSON, with no type to match against.
    const auto json = catalogue.LoadDataJson("SceneList");
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["Scenes"][0]["Name"], "level1");

    // Unlike a bad field, text that does not parse gives no value at all, not a default SceneList.
    EXPECT_FALSE(catalogue.LoadData<SceneList>("Broken").has_value());
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "data/Broken.json: malformed JSON"));
    EXPECT_FALSE(catalogue.LoadDataJson("Missing").has_value());
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "no data asset called 'Missing'"));
}

TEST_F(Catalogue, ContentBuildsScenesForTheSceneManager) {
    const content_test::TempContent files({
        {"scenes/menu.scene.json",
         R"({"objects": [{"name": "Title", "components": [{"type": "Test.Probe", "Count": 2}]},
                         {"name": "Play"}]})"},
        {"scenes/splash.scene.json", R"({"objects": []})"},
    });
    const engine::Content content(engine::ContentSettings{files.Root()});
    engine::SceneManager& scenes = GetEngine().Scenes();
    // There is no BuildList asset here, so the scenes are numbered by name.
    EXPECT_EQ(scenes.BuildList(), (std::vector<std::string>{"menu", "splash"}));

    const engine::AsyncOperation load = scenes.LoadSceneAsync("menu");
    // The load is asynchronous and needs frames to run; `menu` must not be read before it is done.
    Step(2);

    ASSERT_TRUE(load.IsDone());
    const engine::Scene& menu = scenes.ActiveScene();
    EXPECT_EQ(menu.Name(), "menu");
    ASSERT_EQ(menu.RootCount(), 2U);
    EXPECT_EQ(menu.GetRoot(0).Name(), "Title");
    EXPECT_EQ(menu.GetRoot(0).GetComponent<reflect_test::Probe>()->Count, 2);
    EXPECT_EQ(menu.GetRoot(1).Name(), "Play");
    // There is one entry because only Title carries a Probe; Play has no components in its JSON.
    EXPECT_EQ(reflect_test::AwakeStory(),
              std::vector<std::string>{"Awake Title children=0 buddy=none"});
}

TEST_F(Catalogue, ABuildListAssetOrdersTheScenes) {
    const content_test::TempContent files({
        {"scenes/menu.scene.json", R"({"objects": []})"},
        {"scenes/splash.scene.json", R"({"objects": []})"},
        {"data/BuildList.json", R"(["splash", "menu", "workshop"])"},
    });
    const engine::Content content(engine::ContentSettings{files.Root()});

    // 'workshop' has no scene file, yet it keeps its place at index 2; it is warned about, not
    // removed.
    EXPECT_EQ(GetEngine().Scenes().BuildList(),
              (std::vector<std::string>{"splash", "menu", "workshop"}));
    // A missing scene does not make the list unusable, so it still counts as coming from the
    // asset.
    EXPECT_TRUE(content.BuildListFromAsset());
    EXPECT_TRUE(
        LogSink().Contains(LogLevel::Warning, "data/BuildList.json: no scene called 'workshop'"));
}

// A build list that cannot be used still leaves every scene numbered, in name order, and says
// that the list did not come from the asset, so the game picks where to start.
TEST_F(Catalogue, AnUnusableBuildListNumbersTheScenesByName) {
    struct Row {
        const char* name;
        const char* buildList;  // null: no BuildList file
        const char* warning;    // null: none expected
    };
    const Row rows[] = {
        {"missing", nullptr, nullptr},
        {"malformed", "[\"menu\",", "data/BuildList.json: malformed JSON"},
        {"not a list", R"({"Scenes": []})", "data/BuildList.json: the build list is a JSON list"},
        {"empty", "[]", "data/BuildList.json: the build list names no scene"},
        {"no names", "[1, {}]", "data/BuildList.json: the build list names no scene"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one fixture and its log, so a warning left from an earlier row could
        // satisfy or spoil the checks of this one.
        LogSink().Clear();
        const content_test::TempContent files({
            {"scenes/splash.scene.json", R"({"objects": []})"},
            {"scenes/menu.scene.json", R"({"objects": []})"},
        });
        if (row.buildList != nullptr) {
            std::filesystem::create_directories(files.Root() / "data");
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before Content reads the folder.
            std::ofstream(files.Root() / "data" / "BuildList.json") << row.buildList;
        }
        const engine::Content content(engine::ContentSettings{files.Root()});
        // The engine is shared too, so each new Content has to set the list afresh. splash is
        // written first, but menu comes first by name.
        EXPECT_EQ(GetEngine().Scenes().BuildList(), (std::vector<std::string>{"menu", "splash"}));
        EXPECT_FALSE(content.BuildListFromAsset());
        if (row.warning != nullptr) {
            EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, row.warning)) << row.warning;
        } else {
            // Having no build list is a normal setup, so nothing at all may be logged as a
            // warning.
            EXPECT_EQ(LogSink().Count(LogLevel::Warning), 0U);
        }
    }
}

}  // namespace
