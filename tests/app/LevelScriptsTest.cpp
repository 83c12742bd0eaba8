// Each real level played to its end the way a child would: its input script opens the level
// through the loading screen, drives the robot to the level's treasure, and the profile saved in
// the data folder then holds the treasure's part among its unopened parts and the level as
// finished.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/HeadlessRun.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "game/users/UserData.h"
#include "game/users/UserJson.h"
#include "tests/app/SavedProfiles.h"

namespace pim::app {
namespace {

using testing::SavedCurrentUser;

TEST(LevelScripts, EachLevelsScriptReachesItsTreasureAndFinishesTheLevel) {
    struct Row {
        int level;
        const char* part;  // the part of the level's treasure, as data/TreasureList.json lists it
    };
    const Row rows[] = {
        {1, "mekko_robot2_head"}, {2, "mekko_robot2_body"}, {3, "mekko_robot2_legs"},
        {4, "mekko_robot3_head"}, {5, "mekko_robot3_body"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        const engine::testing::TempFolder folder{"pim-level-script"};
        std::ostringstream out;
        std::ostringstream errors;
        AppOptions options;
        options.Headless = true;
        options.Level = row.level;
        options.DataDir = (folder / "data").string();
        options.ScreenshotDir = (folder / "shots").string();
        options.ScriptFile = PIM_SOURCE_ROOT "/scripts/level" + std::to_string(row.level) + ".json";
        ASSERT_EQ(RunHeadless(options, out, errors), 0) << errors.str();
        EXPECT_NE(out.str().find("in scene 'level" + std::to_string(row.level) + "'"),
                  std::string::npos)
            << out.str();
        EXPECT_NE(out.str().find("0 warnings, 0 errors"), std::string::npos) << out.str();
        EXPECT_FALSE(std::filesystem::is_empty(folder / "shots"));

        const auto user = SavedCurrentUser(folder / "data");
        ASSERT_TRUE(user) << "no profile saved in the data folder";
        EXPECT_NE(
            std::find(user->UnopenedRobotParts.begin(), user->UnopenedRobotParts.end(), row.part),
            user->UnopenedRobotParts.end());
        EXPECT_GE(user->LastLevelFinished, row.level);
    }
}

}  // namespace
}  // namespace pim::app
