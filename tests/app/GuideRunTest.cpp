/*
 * Plays whole headless runs of the game and judges its characters by what a run leaves in the log,
 * the summary and the pictures, and by the live scene. A test picks a scene or level and a
 * duration or finger script; the fixture's Run adds the folders, captures standard error and
 * passes a callback on to RunHeadless. Objects can be looked up by name or type only inside that
 * callback; afterwards just the streams and files remain. A test that needs a certain child writes
 * the profile into the same data folder before it calls Run.
 */
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "app/GameRuntime.h"
#include "app/HeadlessRun.h"
#include "engine/anim/Animator.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/platform/PreferenceStore.h"
#include "game/ai/CharacterAI.h"
#include "game/player/LaggedFollow.h"
#include "game/player/PlayerController.h"
#include "game/robot/RobotAnimationLayer.h"
#include "game/users/User.h"
#include "game/users/UserData.h"
#include "game/users/UserJson.h"
#include "tests/app/SavedProfiles.h"

namespace pim::app {
namespace {

// The characters of the game played through its own runtime: the guide Tumbo in the menu room (a
// minute on his own, a scripted finger that lifts him off the shelf and lets him go), and the
// buddy that trails the player's robot through a level.
class GuideRun : public ::testing::Test {
protected:
    // Runs with the game's log (standard error) read into Log().
    int Run(AppOptions options, const std::function<void(GameRuntime&)>& atEnd) {
        // These three settings are overwritten whatever the test chose, so the tests find profiles
        // under "data" and pictures under "shots". The options come by value, which leaves the
        // caller's copy as it was.
        options.Headless = true;
        options.DataDir = (folder.Path() / "data").string();
        options.ScreenshotDir = (folder.Path() / "shots").string();
        // The old buffer has to go back before this returns: log belongs to the fixture and dies
        // with the test, while std::cerr lives on and would write into a destroyed buffer.
        std::streambuf* const console = std::cerr.rdbuf(log.rdbuf());
        const int code = RunHeadless(options, out, errors, HeadlessDrawing::SavedFramesOnly, atEnd);
        std::cerr.rdbuf(console);
        return code;
    }
    // Joins the captured log and the runner's own errors, so a failed run shows both and a search
    // covers both.
    std::string Log() const { return log.str() + errors.str(); }

    const engine::testing::TempFolder folder{"pim-guide-run"};
    std::ostringstream out;
    std::ostringstream errors;
    std::ostringstream log;
};

// Nothing is checked in the live scene, so the callback is left empty. Each line is searched for
// on its own in the whole log: the test proves that the states and meetings happened, not in which
// order.
TEST_F(GuideRun, AMinuteInTheMenuRoomLogsTumbosStatesAndAChatWithPip) {
    AppOptions options;
    options.Scene = "menu";
    options.Seconds = 60.0;
    ASSERT_EQ(Run(options, {}), 0) << Log();
    EXPECT_NE(out.str().find("0 warnings, 0 errors"), std::string::npos) << out.str();
    for (const char* line :
         {"Tumbo -> Ramble", "Tumbo -> LookAround", "Tumbo -> Meet", "Tumbo met Pip at Chat",
          "Pip met Tumbo at Chat", "Tumbo -> Talk", "Pip -> Turn"}) {
        EXPECT_NE(Log().find(line), std::string::npos) << line;
    }
}

TEST_F(GuideRun, AFingerLiftsTumboAndHeSettlesBackOnTheShelf) {
    // A child past the guided flows: a new child's greeting holds the guide, whom no finger may
    // then take away.
    Pim::Users::User child;
    child.Id = "0123456789abcdef";
    child.Name = Pim::Users::User::FormatDefaultName(1);
    child.UnlockedRobotParts = Pim::Users::User::DefaultUnlockedParts();
    child.CurrentOnboardingStage = Pim::Users::User::OnboardingStage::Finished;
    // Has to come before Run and use the folder Run passes as DataDir, or the game would start
    // without this child.
    testing::SaveProfile(folder.Path() / "data", child);
    AppOptions options;
    options.ScriptFile = PIM_SOURCE_ROOT "/scripts/tumbo.json";
    options.Scene = "menu";
    ASSERT_EQ(
        Run(options,
            [](GameRuntime&) {
                // A failed ASSERT in here leaves only the callback. The run still finishes and
                // returns its code, and the test is marked as failed all the same.
                engine::GameObject* tumbo = engine::FindByName("Tumbo");
                ASSERT_NE(tumbo, nullptr);
                // A kinematic body with an enabled agent on the mesh means that navigation moves
                // him again, not physics.
                EXPECT_TRUE(tumbo->GetComponent<engine::physics3d::Rigidbody>()->IsKinematic());
                auto* agent = tumbo->GetComponent<engine::nav::NavMeshAgent>();
                EXPECT_TRUE(agent->Enabled());
                EXPECT_TRUE(agent->IsOnNavMesh());
                const glm::vec3 at = tumbo->GetTransform().Position();
                // Being on the mesh is not enough, so his position is also measured against the
                // mesh point sampled for it: half a unit or more apart in any direction, height
                // included, fails.
                const auto floor = engine::nav::NavMesh::SamplePosition(at);
                ASSERT_TRUE(floor.has_value());
                EXPECT_LT(glm::distance(*floor, at), 0.5F) << "standing on the shelf";
                EXPECT_EQ(engine::FindByName("AIDragHandle"), nullptr);
            }),
        0)
        << Log();
    EXPECT_NE(out.str().find("0 warnings, 0 errors"), std::string::npos) << out.str();
    // Lifted, held, and handed back to his agent on the way home.
    for (const char* line :
         {"Tumbo -> Picked", "Tumbo -> Lift", "Tumbo -> Settle", "Tumbo -> Home"}) {
        EXPECT_NE(Log().find(line), std::string::npos) << line;
    }
    for (const char* shot : {"01-tumbo-on-the-shelf", "02-tumbo-lifted", "03-tumbo-set-down"}) {
        EXPECT_TRUE(std::filesystem::exists(folder.Path() / "shots" / (std::string(shot) + ".png")))
            << shot;
    }
}

// The script steers the robot through level 1, and the callback compares where robot and buddy
// stand when the run ends.
TEST_F(GuideRun, TheBuddyTrailsThePlayersRobotToTheEndOfALevel) {
    AppOptions options;
    options.Level = 1;
    options.ScriptFile = PIM_SOURCE_ROOT "/scripts/level1.json";
    ASSERT_EQ(Run(options,
                  [](GameRuntime&) {
                      Pim::PlayerController* player = Pim::PlayerController::CurrentPlayer();
                      ASSERT_NE(player, nullptr);
                      auto* buddy = engine::FindObjectOfType<Pim::LaggedFollow>();
                      ASSERT_NE(buddy, nullptr) << "the player's robot brings its buddy";
                      const glm::vec3 robot = player->GetTransform().Position();
                      const glm::vec3 trailing = buddy->GetTransform().Position();
                      EXPECT_FALSE(buddy->GetTransform().IsChildOf(player->GetTransform()))
                          << "out of the robot's hierarchy, so it lags";
                      // Without this, a robot that never left the area around x = 0 could pass the
                      // distance checks below with a buddy that never had to follow.
                      EXPECT_GT(std::abs(robot.x), 5.0F) << "the robot has gone some way";
                      // The buddy may be up to 2 units away on either side: with the robot at x =
                      // 12, anything from 10 to 14 passes.
                      EXPECT_LE(std::abs(trailing.x - robot.x), 1.5F + 0.5F);
                      // The buddy hovers about 0.6 above the robot, give or take 1: with the robot
                      // at y = 2, it may be from 1.6 to 3.6.
                      EXPECT_NEAR(trailing.y, robot.y + 0.6F, 1.0F);
                  }),
              0)
        << Log();
    EXPECT_NE(out.str().find("0 warnings, 0 errors"), std::string::npos) << out.str();
}

// The buddy's robot is built from the profile's buddy slots in the level too, and the mood of its
// head (the second robot's head is curious) is the one animation layer on.
TEST_F(GuideRun, TheBuddyInALevelShowsTheMoodOfItsFittedHead) {
    std::filesystem::create_directories(folder.Path() / "data");
    {
        // The braces end the store's scope before the run starts, so the game opens the file for
        // itself.
        auto store = engine::platform::PreferenceStore::OpenFile(
            folder.Path() / "data" / engine::platform::PreferenceStore::FILE_NAME);
        ASSERT_NE(store, nullptr);
        Pim::Users::User child;
        child.Id = "7";
        child.Name = "Ada";
        child.BuddyHead = "mekko_robot2_head";
        child.BuddyBody = "mekko_robot2_body";
        child.BuddyLegs = "mekko_robot2_legs";
        // The list, the current user and the entry key must all carry the id set in child, "7",
        // for the profile to be found as the current one.
        store->SetString(Pim::Users::UserData::UserListKey, "7");
        store->SetString(Pim::Users::UserData::CurrentUserKey, "7");
        store->SetString(std::string(Pim::Users::UserData::UserEntryPrefix) + "7",
                         Pim::Users::UserJson::Write(child));
        ASSERT_TRUE(store->Save());
    }
    AppOptions options;
    options.Level = 1;
    options.Seconds = 4.0;
    ASSERT_EQ(
        Run(options,
            [](GameRuntime&) {
                auto* buddy = engine::FindObjectOfType<Pim::LaggedFollow>();
                ASSERT_NE(buddy, nullptr);
                auto* moods = buddy->GetGameObject().GetComponentInChildren<engine::Animator>();
                ASSERT_NE(moods, nullptr);
                const int curious = static_cast<int>(Pim::RobotLayer::Curious);
                // Checks layers 0 to 6 for exact weights, so a second mood left partly on fails as
                // surely as a missing curious one.
                for (int layer = 0; layer < 7; ++layer) {
                    EXPECT_FLOAT_EQ(moods->GetLayerWeight(layer), layer == curious ? 1.0F : 0.0F)
                        << "layer " << layer;
                }
            }),
        0)
        << Log();
    EXPECT_NE(out.str().find("0 warnings, 0 errors"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace pim::app
