// A new child's first day, played by the game's own runtime with the scripted finger of
// scripts/first-day.json over an empty data folder: guided through the workshop, the level board,
// level 1 and the reward room.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/HeadlessRun.h"
#include "engine/core/Engine.h"
#include "engine/core/testing/TempFolder.h"
#include "game/users/User.h"
#include "tests/app/SavedProfiles.h"

namespace pim::app {
namespace {

using Pim::Users::User;

// The profile ends with both guided flows behind it: the buddy built, level 1 finished, and its
// treasure (data/TreasureList.json names it) taken out of the box and unlocked.
TEST(FirstDayRun, ANewChildIsGuidedFromTheWorkshopThroughLevelOneToTheOpenedBox) {
    const engine::testing::TempFolder folder{"pim-first-day"};
    AppOptions options;
    options.Headless = true;
    options.ScriptFile = PIM_SOURCE_ROOT "/scripts/first-day.json";
    options.DataDir = (folder.Path() / "data").string();
    options.ScreenshotDir = (folder.Path() / "shots").string();
    std::ostringstream out;
    std::ostringstream errors;
    ASSERT_EQ(RunHeadless(options, out, errors, HeadlessDrawing::SavedFramesOnly), 0)
        << errors.str();
    EXPECT_NE(out.str().find("in scene 'menu'"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("0 warnings, 0 errors"), std::string::npos) << out.str();
    for (const char* shot : {"01-guide-greets", "04-buddy-built", "07-level1-offered",
                             "09-treasure", "13-part-shown", "15-workshop-offers-the-part"}) {
        EXPECT_TRUE(std::filesystem::exists(folder.Path() / "shots" / (std::string(shot) + ".png")))
            << shot;
    }

    const auto child = testing::SavedCurrentUser(folder.Path() / "data");
    ASSERT_TRUE(child) << "no profile saved in the data folder";
    EXPECT_EQ(child->CurrentOnboardingStage, User::OnboardingStage::Finished);
    EXPECT_FALSE(child->BuddyHead.empty());
    EXPECT_FALSE(child->BuddyBody.empty());
    EXPECT_FALSE(child->BuddyLegs.empty());
    EXPECT_GE(child->LastLevelFinished, 1);
    EXPECT_TRUE(child->UnopenedRobotParts.empty());
    EXPECT_NE(std::ranges::find(child->UnlockedRobotParts, "mekko_robot2_head"),
              child->UnlockedRobotParts.end());
    EXPECT_TRUE(child->FirstBoxOpened);
}

}  // namespace
}  // namespace pim::app
