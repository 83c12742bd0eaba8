// Each real level played to its end the way a child would: its input script opens the level
// through the loading screen, drives the robot to the level's treasure, and the profile saved in
// the data folder then holds the treasure's part among its unopened parts and the level as
// finished.
#include <algorithm>
#include <filesystem>
#include <ostream>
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

struct LevelRow {
    int level;
    const char* part;  // the part of the level's treasure, as data/TreasureList.json lists it
};

void PrintTo(const LevelRow& row, std::ostream* out) {
    *out << "level " << row.level;
}

class LevelScripts : public ::testing::TestWithParam<LevelRow> {};

// One test a level, so that the runs spread over the suite's parallel jobs.
TEST_P(LevelScripts, ReachesTheTreasureAndFinishesTheLevel) {
    const LevelRow& row = GetParam();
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
    EXPECT_NE(std::find(user->UnopenedRobotParts.begin(), user->UnopenedRobotParts.end(), row.part),
              user->UnopenedRobotParts.end());
    EXPECT_GE(user->LastLevelFinished, row.level);
}

INSTANTIATE_TEST_SUITE_P(
    EachLevel, LevelScripts,
    ::testing::Values(LevelRow{1, "mekko_robot2_head"}, LevelRow{2, "mekko_robot2_body"},
                      LevelRow{3, "mekko_robot2_legs"}, LevelRow{4, "mekko_robot3_head"},
                      LevelRow{5, "mekko_robot3_body"}, LevelRow{6, "mekko_robot3_legs"},
                      LevelRow{7, "mekko_robot4_head"}, LevelRow{8, "mekko_robot4_body"},
                      LevelRow{9, "mekko_robot4_legs"}, LevelRow{10, "mekko_robot2_head"},
                      LevelRow{11, "mekko_robot2_body"}, LevelRow{12, "mekko_robot2_legs"},
                      LevelRow{13, "mekko_robot3_head"}, LevelRow{14, "mekko_robot3_body"},
                      LevelRow{15, "mekko_robot3_legs"}, LevelRow{16, "mekko_robot4_head"},
                      LevelRow{17, "mekko_robot4_body"}, LevelRow{18, "mekko_robot4_legs"},
                      LevelRow{19, "mekko_robot2_head"}, LevelRow{20, "mekko_robot2_body"},
                      LevelRow{21, "mekko_robot2_legs"}, LevelRow{22, "mekko_robot3_head"},
                      LevelRow{23, "mekko_robot3_body"}, LevelRow{24, "mekko_robot3_legs"},
                      LevelRow{25, "mekko_robot4_head"}),
    [](const ::testing::TestParamInfo<LevelRow>& info) {
        return "Level" + std::to_string(info.param.level);
    });

}  // namespace
}  // namespace pim::app
