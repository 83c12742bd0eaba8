// The shipped content of the road into a level: the scene list, the splash, the loading screen
// with its elevator, and the two placeholder levels, loaded from the content folder.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRenderer.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LoadSceneAfterDuration.h"
#include "game/levels/LoadingScreen.h"
#include "game/levels/TreasureList.h"
#include "game/levels/Treasures.h"
#include "game/users/UserData.h"
#include "tests/game/levels/LevelContentFixture.h"

namespace Pim::Levels::testing {
namespace {

using LevelContent = LevelContentFixture;

TEST_F(LevelContent, SceneListNamesTheLoadingScreenAndBothLevels) {
    EXPECT_EQ(LevelManager::LoadingScreen(), "loading");
    EXPECT_EQ(LevelManager::GetLevel(1), "level1");
    EXPECT_EQ(LevelManager::GetLevel(2), "level2");
    for (const std::string& scene : SceneList::GetScenes()) {
        SCOPED_TRACE(scene);
        EXPECT_NE(content->Catalogue().FindFile(engine::AssetKind::Scene, scene), nullptr);
    }
}

TEST_F(LevelContent, ScenesLoadWithoutComplaint) {
    struct Row {
        std::string scene;
        std::string label;  // the level's text, or empty
    };
    std::vector<Row> rows = {{"splash", ""}, {"menu", ""}, {"loading", ""}};
    for (int level = LevelManager::MinLevel; level <= LevelManager::MaxLevel; ++level) {
        rows.push_back({"level" + std::to_string(level), "Nivå " + std::to_string(level)});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scene);
        LogSink().Clear();
        GetEngine().Scenes().LoadSceneAsync(row.scene);
        Step(2);
        ASSERT_EQ(LoadedScenes(), std::vector<std::string>{row.scene});
        EXPECT_EQ(WarningCount(), 0U)
            << ::testing::PrintToString(LogSink().Messages(engine::LogLevel::Warning));
        EXPECT_EQ(ErrorCount(), 0U);
        const auto cameras = engine::FindObjectsOfType<engine::render::Camera>();
        ASSERT_FALSE(cameras.empty());
        // Everything drawn lies in front of the camera; a camera on the drawing plane sees
        // nothing at all.
        for (const engine::render::Renderer* renderer :
             engine::FindObjectsOfType<engine::render::Renderer>()) {
            const glm::vec3 seen =
                cameras[0]->WorldToScreenPoint(renderer->GetTransform().Position());
            EXPECT_GE(seen.z, cameras[0]->NearClip) << renderer->GetGameObject().Name();
        }
        if (!row.label.empty()) {
            const auto labels = engine::FindObjectsOfType<engine::render::TextRenderer>();
            ASSERT_EQ(labels.size(), 1U);
            EXPECT_EQ(labels[0]->Text, row.label);
        }
    }
}

// Level select counts a level's treasures from the treasure list, and the level hands out the
// parts its treasures name: the two must agree, or a finished level shows a treasure still
// missing. Each part is a real part template, not yet owned by a new profile. The level's
// display in the corner shows an empty slot for each treasure and fills it as it is collected.
TEST_F(LevelContent, EachLevelHidesThePartsTheTreasureListNamesForIt) {
    TreasureList::ReloadAsset();
    const TreasureList* list = TreasureList::GetAsset();
    ASSERT_NE(list, nullptr);
    for (int level = LevelManager::MinLevel; level <= LevelManager::MaxLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::optional<std::string> scene = LevelManager::GetLevel(level);
        ASSERT_TRUE(scene);
        GetEngine().Scenes().LoadSceneAsync(*scene);
        Step(2);
        std::vector<std::string> hidden;
        for (const TreasureItem* treasure : TreasureItem::Instances()) {
            hidden.push_back(treasure->PartId());
            EXPECT_FALSE(treasure->IsUnlocked()) << treasure->PartId();
            EXPECT_NE(
                content->Catalogue().FindFile(engine::AssetKind::Template, treasure->PartId()),
                nullptr)
                << treasure->PartId();
        }
        const auto listed = list->Organized.find(level);
        ASSERT_NE(listed, list->Organized.end());
        std::vector<std::string> expected = listed->second;
        std::sort(hidden.begin(), hidden.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_FALSE(hidden.empty());
        EXPECT_EQ(hidden, expected);

        Step();
        auto* display = engine::FindObjectOfType<TreasureDisplay>();
        ASSERT_NE(display, nullptr);
        const engine::Transform* slots = display->TreasureDisplayHolder.Get();
        ASSERT_NE(slots, nullptr);
        const auto shown = [slots] {
            std::vector<std::string> names;
            for (std::size_t i = 0; i < slots->ChildCount(); ++i) {
                names.push_back(slots->GetChild(i).GetGameObject().Name());
            }
            return names;
        };
        const std::size_t count = TreasureItem::Instances().size();
        EXPECT_EQ(shown(), std::vector<std::string>(count, "EmptySlot"));
        for (TreasureItem* treasure : std::vector<TreasureItem*>(TreasureItem::Instances())) {
            treasure->Collect();
        }
        EXPECT_EQ(shown(), std::vector<std::string>(count, "FilledSlot"));
        EXPECT_EQ(display->FilledSlots(), static_cast<int>(count));
        // The next level starts with a new profile's parts again.
        Users::UserData::CurrentUser().UnopenedRobotParts.clear();
    }
}

TEST_F(LevelContent, SplashWiresItsImage) {
    GetEngine().Scenes().LoadSceneAsync("splash");
    Step(2);
    const auto* splash = engine::FindObjectOfType<pim::LoadSceneAfterDuration>();
    ASSERT_NE(splash, nullptr);
    EXPECT_NE(splash->SplashImage.Get(), nullptr);
    EXPECT_EQ(splash->LoadSceneName, "menu");
}

// From one level to the other through the shipped loading screen, whose shaft marks stream
// upwards while the cabin goes down.
TEST_F(LevelContent, LoadingScreenTakesLevelTwoToLevelOne) {
    GetEngine().Scenes().LoadSceneAsync("level2");
    Step(2);
    // The shipped list has scenes for two levels of 25; the others are no cause for a warning.
    LoadingScreen::LoadLevel(SceneChange::ToScene("level1", ElevatorDirection::Down));
    Step(3);
    const auto* screen = engine::FindObjectOfType<LoadingScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->LoadingsScreenCamera.Get(), nullptr);
    ASSERT_NE(screen->Elevator.Get(), nullptr);
    ASSERT_NE(screen->Listener.Get(), nullptr);
    EXPECT_TRUE(screen->Listener->ActiveSelf());
    EXPECT_FLOAT_EQ(screen->Elevator->GetFloat("speed"), 1.0F);
    engine::GameObject* mark = engine::FindByName("Mark1");
    ASSERT_NE(mark, nullptr);
    const float before = mark->GetTransform().Position().y;
    Step();
    EXPECT_GT(mark->GetTransform().Position().y, before);

    StepSeconds(4.0);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"level1"});
    EXPECT_EQ(&GetEngine().Scenes().ActiveScene(), GetEngine().Scenes().FindScene("level1"));
    EXPECT_EQ(ErrorCount(), 0U);
    EXPECT_EQ(WarningCount(), 0U);
}

}  // namespace
}  // namespace Pim::Levels::testing
