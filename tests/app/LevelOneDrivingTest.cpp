// Level 1 as a child plays it: the robot from the level's template drives with the arrow keys
// and with a finger on the stick, lifts off with the jetpack, the level camera keeps it in view,
// and the home button still leads out of the level.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/ui/EventSystem.h"
#include "game/camera/CharacterCamera.h"
#include "game/player/PlayerController.h"
#include "tests/app/HeadlessSceneFixture.h"

namespace pim::app {
namespace {

class LevelOneDriving : public testing::HeadlessSceneFixture {
protected:
    LevelOneDriving() : HeadlessSceneFixture("level1") {}

    // Plays `script` (input script lines) from now for `seconds`.
    void Play(const std::string& script, double seconds) {
        engine::input::InputScriptPlayer player(engine::input::ParseInputScript(script).Entries);
        player.Play(runtime->Input());
        StepSeconds(seconds);
    }
    static glm::vec3 Robot() {
        const Pim::PlayerController* player = Pim::PlayerController::CurrentPlayer();
        EXPECT_NE(player, nullptr);
        return player != nullptr ? player->GetTransform().Position() : glm::vec3(0.0F);
    }
};

TEST_F(LevelOneDriving, TheArrowKeysDriveTheRobotAndTheJetpackLiftsItWhileTheCameraFollows) {
    ASSERT_NE(runtime, nullptr) << errors.str();
    StepSeconds(1.0);
    const glm::vec3 start = Robot();
    Play(R"({"at": 0.05, "key": "Up", "seconds": 0.8})", 0.8);
    EXPECT_GT(Robot().y, start.y + 0.3F);
    EXPECT_LT(Pim::PlayerController::CurrentPlayer()->Fuel(), 1.0F);
    StepSeconds(1.5);
    const glm::vec3 landed = Robot();
    Play(R"({"at": 0.05, "key": "Left", "seconds": 1.5})", 1.6);
    EXPECT_LT(Robot().x, landed.x - 2.0F);
    EXPECT_EQ(engine::ui::EventSystem::Current().Selected(), nullptr)
        << "the arrows that drive select nothing, so no ring shows and Return stays in the level";
    StepSeconds(2.0);
    const auto* rig = engine::FindObjectOfType<Pim::CharacterCamera>();
    ASSERT_NE(rig, nullptr);
    // Along its rail, which ends 12 m either side of the middle.
    EXPECT_NEAR(rig->GetTransform().Position().x, std::clamp(Robot().x, -12.0F, 12.0F), 1.0F);
    EXPECT_EQ(runtime->Warnings(), 0);
    EXPECT_EQ(runtime->Errors(), 0);
}

TEST_F(LevelOneDriving, AFingerOnTheStickDrivesTheRobotItsWay) {
    ASSERT_NE(runtime, nullptr) << errors.str();
    StepSeconds(1.0);
    const glm::vec3 start = Robot();
    Play(R"({"at": 0.05, "drag": {"from": [0.8, 0.3], "to": [0.7, 0.3], "seconds": 2}})", 2.2);
    EXPECT_LT(Robot().x, start.x - 1.0F);
}

TEST_F(LevelOneDriving, TheHomeButtonStillLeadsOutOfTheLevel) {
    ASSERT_NE(runtime, nullptr) << errors.str();
    StepSeconds(1.0);
    Play(R"({"at": 0.05, "tap": [144, 576], "units": "px"})", 8.0);
    EXPECT_NE(runtime->ActiveSceneName(), "level1");
}

}  // namespace
}  // namespace pim::app
