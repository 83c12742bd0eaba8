// A child's reward box opened the way a finger would: scripts/reward.json played by the game's
// own runtime over a data folder whose saved profile holds one unopened part.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/HeadlessRun.h"
#include "engine/core/Find.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "game/users/User.h"
#include "game/users/UserData.h"
#include "game/users/UserJson.h"
#include "game/workshop/assembly/RobotPartsMenu.h"
#include "game/workshop/assembly/RobotPartsShelf.h"
#include "tests/app/SavedProfiles.h"

namespace pim::app {
namespace {

using Pim::Users::User;
using Pim::Users::UserData;

using testing::SaveProfile;
using testing::StoreFile;

// Reads the entry stored under the given id, so unlike SavedCurrentUser it does not depend on
// which profile the run left as the current one. It is empty when the store cannot be opened, and
// otherwise whatever UserJson::Read makes of the entry's text.
std::optional<User> SavedProfile(const std::filesystem::path& dataDir, const std::string& id) {
    auto store = engine::platform::PreferenceStore::OpenFile(StoreFile(dataDir));
    if (!store) {
        return std::nullopt;
    }
    return Pim::Users::UserJson::Read(store->GetString(std::string(UserData::UserEntryPrefix) + id))
        .Profile;
}

bool Holds(const std::vector<std::string>& list, const std::string& part) {
    return std::find(list.begin(), list.end(), part) != list.end();
}

// The steps have to stay in this order: the profile is on disk before RunHeadless opens the data
// folder, and it is read back from disk only once the run has returned, so the last checks see
// what was saved and not what was in memory.
TEST(RewardRun, TheScriptOpensTheBoxAndTheProfileKeepsThePartUnlocked) {
    const engine::testing::TempFolder folder{"pim-reward-run"};
    User child;
    // A child past the guided flows, back from level 1 with its treasure.
    child.Id = "0123456789abcdef";
    child.Name = User::FormatDefaultName(1);
    child.UnlockedRobotParts = User::DefaultUnlockedParts();
    child.BuddyHead = "mekko_robot1_head";
    child.BuddyBody = "mekko_robot1_body";
    child.BuddyLegs = "mekko_robot1_legs";
    child.CurrentOnboardingStage = User::OnboardingStage::Finished;
    child.LastLevelFinished = 1;
    // The part starts in this list alone; the checks at the end expect it gone from here and
    // present among the unlocked ones.
    child.UnopenedRobotParts = {"mekko_robot2_head"};
    SaveProfile(folder / "data", child);

    std::ostringstream out;
    std::ostringstream errors;
    AppOptions options;
    options.Headless = true;
    options.ScriptFile = PIM_SOURCE_ROOT "/scripts/reward.json";
    options.DataDir = (folder / "data").string();
    options.ScreenshotDir = (folder / "shots").string();
    // A length given here wins over the script's own length plus a second; at 60 frames a second
    // it makes 990 frames.
    options.Seconds = 16.5;
    bool offered = false;
    // The callback looks at the workshop while the runtime still has its objects, and leaves its
    // finding in a flag that outlives the run.
    ASSERT_EQ(RunHeadless(options, out, errors, HeadlessDrawing::SavedFramesOnly,
                          [&offered](GameRuntime&) {
                              for (auto* menu : engine::FindObjectsOfType<Pim::RobotPartsMenu>()) {
                                  const Pim::RobotPartsShelf* shelf =
                                      menu->ShelfOf("mekko_robot2_head");
                                  // The flag stays false when there is no menu, no shelf for the
                                  // part, or a shelf without a part on it.
                                  offered = shelf != nullptr && shelf->Part() != nullptr;
                              }
                          }),
              0)
        << errors.str();
    EXPECT_NE(out.str().find("0 warnings, 0 errors"), std::string::npos) << out.str();
    EXPECT_TRUE(offered) << "the workshop's shelf shows the part itself, not its ghost";
    // Screenshots are named after their script step, so this file also shows that the script got
    // as far as that step.
    EXPECT_TRUE(std::filesystem::exists(folder / "shots" / "06-part-shown.png"));

    const std::optional<User> saved = SavedProfile(folder / "data", child.Id);
    ASSERT_TRUE(saved) << "the profile is still in the data folder";
    EXPECT_TRUE(saved->UnopenedRobotParts.empty());
    EXPECT_TRUE(Holds(saved->UnlockedRobotParts, "mekko_robot2_head"));
    EXPECT_TRUE(saved->FirstBoxOpened);
}

}  // namespace
}  // namespace pim::app
