// The level registry: scene lists read into a loading screen and level scenes, the warnings of
// doubtful lists, lookups by name, and the registry's own lifetime.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/framework/Singletons.h"
#include "game/levels/LevelManager.h"
#include "tests/game/levels/LevelsFixture.h"

namespace Pim::Levels::testing {
namespace {

const std::string TAG = "[LevelManager:Pim.LevelManager] ";

class LevelRegistry : public LevelsFixture {
public:
    // Forgets the registry, so the next use makes a new one that reads the list again.
    void ForgetRegistry() {
        engine::DestroyImmediate(LevelManager::Instance().GetGameObject());
        LogSink().Clear();
    }
};

TEST_F(LevelRegistry, SceneListsGiveLoadingScreenAndLevels) {
    struct Row {
        const char* name;
        std::optional<std::vector<std::string>> scenes;  // none: no asset at all
        std::string loadingScreen;
        std::vector<std::pair<int, std::optional<std::string>>> levels;
        std::vector<std::string> warnings;  // each is among the logged ones
        std::size_t warningCount;
    };
    const std::vector<std::string> missingList = {"Can't find asset with scene list",
                                                  TAG + "No loading screen found",
                                                  TAG + "Found no scene for level 1"};
    const Row rows[] = {
        {"doubled level: the later scene wins",
         std::vector<std::string>{"Menu", "Loading", "Level1", "Level02", "level_3_b", "Level2Old"},
         "Loading",
         {{1, "Level1"}, {2, "Level2Old"}, {3, "level_3_b"}, {4, std::nullopt}},
         {TAG + "Found scene Level2Old for level 2 but there's already another scene for that "
                "level: Level02",
          TAG + "Found no scene for level 4"},
         2},
        {"two loading screens: the later one wins",
         std::vector<std::string>{"Loading", "MainLoadingScreen", "Level1"},
         "MainLoadingScreen",
         {{1, "Level1"}},
         {TAG + "Both of scenes Loading and MainLoadingScreen looks like a loading screen"},
         1},
        {"numbers after the last 'level', no digits is no level",
         std::vector<std::string>{"LevelSelect", "forest_level_12_night", "level007", "Level",
                                  "level2level5", "loading"},
         "loading",
         {{12, "forest_level_12_night"}, {7, "level007"}, {5, "level2level5"}, {2, std::nullopt}},
         {TAG + "Found no scene for level 2"},
         1},
        // A loading screen that is not there is looked for again, and reported, on every ask; the
        // list is looked for once per level as the caches fill, and once more for the question.
        {"no scene list at all", std::nullopt, "", {{1, std::nullopt}}, missingList, 27 + 2 + 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ForgetRegistry();
        SceneList::UseAsset(row.scenes ? std::optional<SceneList>(SceneList{*row.scenes})
                                       : std::nullopt);
        LevelManager& registry = LevelManager::Instance();
        EXPECT_EQ(registry.GetLoadingScreenScene(), row.loadingScreen);
        for (const auto& [level, scene] : row.levels) {
            SCOPED_TRACE(level);
            EXPECT_EQ(LevelManager::GetLevel(level), scene);
        }
        const std::vector<std::string> logged = Warnings();
        for (const std::string& warning : row.warnings) {
            EXPECT_NE(std::find(logged.begin(), logged.end(), warning), logged.end()) << warning;
        }
        // Only the levels asked for are reported; filling the caches warns about none.
        EXPECT_EQ(logged.size(), row.warningCount);
    }
}

// The content has scenes for some levels only: that is one debug line as the registry starts,
// searches stay silent, and a level asked for without a scene is a warning, once.
TEST_F(LevelRegistry, LevelsWithoutASceneAreOneDebugLineUntilOneIsAskedFor) {
    UseScenes({"menu", "loading", "level1", "level3"});
    ForgetRegistry();
    LevelManager::Instance();
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    const std::vector<std::string> debug = LogSink().Messages(engine::LogLevel::Debug);
#if PIM_DEVELOPMENT
    std::string missing = "2";
    for (int level = 4; level <= 25; ++level) {
        missing += ", " + std::to_string(level);
    }
    EXPECT_EQ(debug,
              std::vector<std::string>{"[Pim.LevelManager] Levels without a scene: " + missing});
#else
    EXPECT_EQ(debug, std::vector<std::string>{});
#endif

    EXPECT_EQ(LevelManager::GetLevel(std::string_view("level3")), 3);
    EXPECT_EQ(LevelManager::GetLevel(std::string_view("menu")), -1);
    EXPECT_EQ(LevelManager::Instance().GetCurrentLevel(), -1);
    EXPECT_EQ(LevelManager::GetLevel(3), "level3");
    EXPECT_EQ(Warnings(), std::vector<std::string>{});

    EXPECT_EQ(LevelManager::GetLevel(2), std::nullopt);
    EXPECT_EQ(LevelManager::GetLevel(2), std::nullopt);
    EXPECT_EQ(LevelManager::Instance().GetSceneForLevel(7), std::nullopt);
    EXPECT_EQ(Warnings(), (std::vector<std::string>{TAG + "Found no scene for level 2",
                                                    TAG + "Found no scene for level 7"}));
}

TEST_F(LevelRegistry, LevelOfSceneNameIsExactCurrentLevelIsRough) {
    UseScenes({"menu", "loading", "Level1", "Level2"});
    MakeScene("level1 ", [](engine::Scene&) {});
    struct Row {
        const char* name;
        const char* scene;
        int level;
    };
    const Row rows[] = {
        {"exact name", "Level1", 1},
        {"other letter case", "level1", -1},
        {"trailing space", "Level1 ", -1},
        {"not a level", "menu", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LevelManager::GetLevel(std::string_view(row.scene)), row.level);
    }

    EXPECT_EQ(LevelManager::Instance().GetCurrentLevel(), -1);
    OpenScene("level1 ");
    EXPECT_EQ(LevelManager::Instance().GetCurrentLevel(), 1);
}

TEST_F(LevelRegistry, LivesUnderTheHolderAndStaysTheOnlyOne) {
    UseScenes({"loading", "level1"});
    LevelManager& registry = LevelManager::Instance();
    engine::GameObject& object = registry.GetGameObject();
    ASSERT_NE(object.Parent(), nullptr);
    EXPECT_EQ(object.Parent(), &Singletons::Instance().GetGameObject());
    EXPECT_TRUE(object.IsPersistent());
    EXPECT_EQ(object.GetTransform().LocalPosition(), glm::vec3(0.0F));
    EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(1.0F));

    engine::GameObject& second = engine::GameObject::Create("SecondRegistry");
    second.AddComponent<LevelManager>();
    Step();
    EXPECT_EQ(second.GetComponent<LevelManager>(), nullptr);
    EXPECT_EQ(&LevelManager::Instance(), &registry);

    // The registry survives a change of scene, and keeps what it found.
    MakeScene("menu", [](engine::Scene&) {});
    OpenScene("menu");
    EXPECT_EQ(&LevelManager::Instance(), &registry);
    SceneList::UseAsset(SceneList{{"level1b"}});
    EXPECT_EQ(LevelManager::GetLevel(1), "level1");
}

}  // namespace
}  // namespace Pim::Levels::testing
