#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/GameRuntime.h"
#include "app/HeadlessRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/testing/TempFolder.h"
#include "game/levels/LevelSelect.h"
#include "tests/app/SavedProfiles.h"

namespace pim::app {
namespace {

// A child's way from the menu into level 1 through the level board, played through the game's
// own runtime with the scripted finger of scripts/board.json: the levels button brings the board
// up, a tap on level 2 (released, not reached) is refused, a tap on level 1 takes the child down
// the elevator into the level.
TEST(BoardRun, TheBoardsFirstButtonTakesANewChildIntoLevelOne) {
    const engine::testing::TempFolder folder{"pim-board-run"};
    // A child who has built the buddy and been shown the board, with no level played yet: a new
    // profile would first be guided through the workshop.
    Pim::Users::User child;
    child.Id = "0123456789abcdef";
    child.Name = Pim::Users::User::FormatDefaultName(1);
    child.UnlockedRobotParts = Pim::Users::User::DefaultUnlockedParts();
    child.BuddyHead = "mekko_robot1_head";
    child.BuddyBody = "mekko_robot1_body";
    child.BuddyLegs = "mekko_robot1_legs";
    child.CurrentOnboardingStage = Pim::Users::User::OnboardingStage::BoxOpening;
    testing::SaveProfile(folder.Path() / "data", child);
    AppOptions options;
    options.Headless = true;
    options.ScriptFile = PIM_SOURCE_ROOT "/scripts/board.json";
    options.DataDir = (folder.Path() / "data").string();
    options.ScreenshotDir = (folder.Path() / "shots").string();
    std::ostringstream out;
    std::ostringstream errors;
    ASSERT_EQ(RunHeadless(
                  options, out, errors, HeadlessDrawing::SavedFramesOnly,
                  [](GameRuntime&) {
                      EXPECT_EQ(engine::Engine::Current().Scenes().ActiveScene().Name(), "level1");
                      EXPECT_EQ(engine::FindObjectOfType<Pim::LevelSelectDisplay>(), nullptr)
                          << "the menu room is gone";
                  }),
              0)
        << errors.str();
    EXPECT_NE(out.str().find("in scene 'level1'"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("0 warnings, 0 errors"), std::string::npos) << out.str();
    for (const char* shot : {"board-02-open", "board-04-loading-screen", "board-05-level1"}) {
        EXPECT_TRUE(std::filesystem::exists(folder.Path() / "shots" / (std::string(shot) + ".png")))
            << shot;
    }
}

}  // namespace
}  // namespace pim::app
