// The way out of a level, as the child finds it in the shipped content: the home button in the
// level's top corner, Escape and the phone's back key each take the child back to the menu
// through the loading screen, the elevator going up. Touches and keys go in through the input
// service, as the game's own loop feeds them.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/input/BackKey.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LoadingScreen.h"
#include "tests/game/levels/LevelContentFixture.h"

namespace Pim::Levels::testing {
namespace {

using engine::input::KeyCode;

// The smallest touch target made for adults, millimetres (48 density-independent pixels).
constexpr float ADULT_MINIMUM_TOUCH_MM = 9.0F;
constexpr float MM_PER_INCH = 25.4F;

enum class Way { HomeButton, Escape, Back };

class LevelExit : public LevelContentFixture {
public:
    // The level scenes of the shipped scene list, in list order.
    static std::vector<std::string> LevelScenes() {
        std::vector<std::string> scenes;
        for (const std::string& scene : SceneList::GetScenes()) {
            if (LevelManager::GetLevel(std::string_view(scene)) != -1) {
                scenes.push_back(scene);
            }
        }
        return scenes;
    }

    static engine::ui::UiRect HomeButtonRect() {
        engine::GameObject* button = engine::FindByName("HomeButton");
        EXPECT_NE(button, nullptr);
        return button == nullptr ? engine::ui::UiRect{}
                                 : button->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    }

    // Presses and lets go over two frames: a finger at `home` (the home button's centre), or a
    // key.
    void Press(Way way, glm::vec2 home) {
        const KeyCode key = way == Way::Escape ? KeyCode::Escape : KeyCode::Back;
        for (const bool down : {true, false}) {
            if (way != Way::HomeButton) {
                Input().QueueKey(key, down);
            } else if (down) {
                Input().QueueTouchDown(0, home);
            } else {
                Input().QueueTouchUp(0, home);
            }
            Step();
        }
    }
};

int ClicksHeard(const engine::audio::RecordingAudioBackend& backend) {
    int clicks = 0;
    for (const engine::audio::AudioRecord& record : backend.Records()) {
        clicks += record.Action == engine::audio::AudioAction::Play && record.Group == "UI_Click";
    }
    return clicks;
}

TEST_F(LevelExit, EveryLevelGoesBackToTheMenuByHomeButtonEscapeOrBack) {
    const std::vector<std::string> levels = LevelScenes();
    ASSERT_FALSE(levels.empty());
    struct Row {
        const char* name;
        Way way;
    };
    const Row rows[] = {
        {"home button", Way::HomeButton}, {"Escape", Way::Escape}, {"back key", Way::Back}};
    for (const std::string& level : levels) {
        for (const Row& row : rows) {
            SCOPED_TRACE(level + ", " + row.name);
            OpenScene(level);
            ASSERT_EQ(LoadedScenes(), std::vector<std::string>{level});
            ASSERT_NE(engine::FindObjectOfType<Inputs::BackKey>(), nullptr);
            story.clear();

            const glm::vec2 home = HomeButtonRect().Center();
            audio->Backend().ClearRecords();
            Press(row.way, home);
            // A tap counts as it ends; the loading screen comes up in the frame after the request.
            Step();
            // The button clicks like every other button; the keys make no sound of their own.
            EXPECT_EQ(ClicksHeard(audio->Backend()), row.way == Way::HomeButton ? 1 : 0);
            EXPECT_EQ(story, std::vector<std::string>{"loaded loading [active " + level + "]"});
            const auto* screen = engine::FindObjectOfType<LoadingScreen>();
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(screen->Change().Direction, ElevatorDirection::Up) << "back up to the menu";
            // While the loading screen runs, the level's way out has gone dark with its camera: a
            // second press asks for nothing.
            Step(10);
            Press(row.way, home);
            StepSeconds(4.0);
            EXPECT_EQ(story, (std::vector<std::string>{"loaded loading [active " + level + "]",
                                                       "unloaded " + level + " [active loading]",
                                                       "loaded menu [active loading]",
                                                       "unloaded loading [active menu]"}));
            EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"menu"});
            EXPECT_EQ(&GetEngine().Scenes().ActiveScene(), GetEngine().Scenes().FindScene("menu"));
            EXPECT_EQ(WarningCount(), 0U);
            EXPECT_EQ(ErrorCount(), 0U);

            // The menu has no way further out: Escape there does nothing.
            story.clear();
            Press(Way::Escape, home);
            StepSeconds(1.0);
            EXPECT_EQ(story, std::vector<std::string>{});
        }
    }
}

// The way out is written once, in the level template: each level scene places a copy of it and
// writes none of its parts itself.
TEST_F(LevelExit, EveryLevelSceneTakesItsWayOutFromTheTemplate) {
    for (const std::string& level : LevelScenes()) {
        SCOPED_TRACE(level);
        const std::optional<std::string> text =
            content->Catalogue().ReadText(engine::AssetKind::Scene, level);
        ASSERT_TRUE(text);
        const auto scene = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_TRUE(scene.is_object());
        int copies = 0;
        for (const auto& object : scene.value("objects", nlohmann::json::array())) {
            copies += object.value("template", "") == "Level" ? 1 : 0;
        }
        EXPECT_EQ(copies, 1);
        for (const char* part : {"HomeButton", "Pim.Inputs.BackKey", "engine.ui.EventSystem"}) {
            EXPECT_EQ(text->find(part), std::string::npos) << part;
        }
    }
}

// The button sits in the top-left corner, above everything else there, and at phone size it is
// at least twice the adult minimum touch size on each side.
TEST_F(LevelExit, HomeButtonIsInTheTopCornerAndLargeOnPhones) {
    struct Row {
        const char* name;
        glm::vec2 pixels;  // landscape
        float pixelsPerInch;
    };
    const Row rows[] = {
        {"4.7-inch 16:9 phone", {1334.0F, 750.0F}, 326.0F},
        {"6.1-inch 19.5:9 phone", {2532.0F, 1170.0F}, 460.0F},
        {"6.5-inch 20:9 phone", {2400.0F, 1080.0F}, 405.0F},
        {"10.2-inch 4:3 tablet", {2160.0F, 1620.0F}, 264.0F},
    };
    for (const std::string& level : LevelScenes()) {
        OpenScene(level);
        for (const Row& row : rows) {
            SCOPED_TRACE(level + ", " + row.name);
            engine::ui::SetUiScreenSize(row.pixels);
            Input().SetScreenSize(glm::ivec2(row.pixels));
            Step();
            const engine::ui::UiRect rect = HomeButtonRect();
            const glm::vec2 millimetres = rect.Size / row.pixelsPerInch * MM_PER_INCH;
            EXPECT_GE(std::min(millimetres.x, millimetres.y), 2.0F * ADULT_MINIMUM_TOUCH_MM);
            EXPECT_LE(rect.Min.x, 0.05F * row.pixels.x);
            EXPECT_GE(rect.Max().y, 0.95F * row.pixels.y);
            EXPECT_LE(rect.Max().y, row.pixels.y);
            EXPECT_GE(rect.Min.x, 0.0F);
            engine::GameObject* hit = engine::ui::EventSystem::Current().Raycast(rect.Center());
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit->Name(), "HomeButton");
        }
    }
}

}  // namespace
}  // namespace Pim::Levels::testing
