// A robot model's moods, idle animations and poses over a small controller of seven layers and
// the bools the robot uses, stepped in frames of 0.02 s.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "game/player/RobotAnimation.h"
#include "game/player/TurnOnPlayer.h"
#include "tests/game/player/PlayerFixture.h"

namespace Pim {
namespace {

// Each layer has a single state and no clip, because the mood tests read only layer weights and
// bools. The order of the layers matters: Weights() reports them by index, so Happy is 1 and
// Curious is 3 in the expected vectors. "wave" and "hop" have to match the AnimationTriggers given
// in Model().
constexpr const char* ROBOT_CONTROLLER = R"({
  "parameters": [{"name": "mekko_assemble", "type": "Bool"}, {"name": "mekko_stationary", "type": "Bool"},
                 {"name": "wave", "type": "Bool"}, {"name": "hop", "type": "Bool"}],
  "layers": [{"name": "None", "default": "A", "states": [{"name": "A"}]},
             {"name": "Happy", "default": "A", "states": [{"name": "A"}]},
             {"name": "Moody", "default": "A", "states": [{"name": "A"}]},
             {"name": "Curious", "default": "A", "states": [{"name": "A"}]},
             {"name": "Angry", "default": "A", "states": [{"name": "A"}]},
             {"name": "Scared", "default": "A", "states": [{"name": "A"}]},
             {"name": "Tired", "default": "A", "states": [{"name": "A"}]}]
})";

// Model() sets `animator`, so it has to run before Weights() or any direct use of the pointer. The
// two release tests load a whole robot instead and leave the pointer null.
class RobotMoods : public testing::PlayerFixture {
protected:
    // A model whose animation starts switched off, so the controller is in place when it wakes.
    RobotAnimation& Model(const std::string& fields) {
        // `fields` is spliced in straight after the AnimationTriggers array, so it must be empty
        // or start with a comma, as in `, "DelayMean": 1`.
        Load(R"({"name": "Model", "active": false, "components": [{"type": "engine.anim.Animator"},
               {"type": "Pim.RobotAnimation", "AnimationTriggers": ["wave", "hop"])" +
             fields + "}]}");
        engine::GameObject& model = Object("Model");
        animator = model.GetComponent<engine::Animator>();
        animator->SetController(engine::AnimatorController::FromJsonText(ROBOT_CONTROLLER));
        model.SetActive(true);
        return *model.GetComponent<RobotAnimation>();
    }
    std::vector<float> Weights() const {
        std::vector<float> weights;
        // The expected vectors have seven entries, so a LAYER_COUNT other than seven fails the
        // comparison on size alone.
        for (int layer = 0; layer < RobotAnimation::LAYER_COUNT; ++layer) {
            weights.push_back(animator->GetLayerWeight(layer));
        }
        return weights;
    }
    engine::Animator* animator = nullptr;
};

TEST_F(RobotMoods, EnablingShowsHappyAndSetLayerLeavesOneLayerOn) {
    RobotAnimation& robot = Model("");
    // No mood has been asked for yet: waking the component inside Model() is enough to put Happy
    // at 1.
    EXPECT_EQ(Weights(), (std::vector<float>{0, 1, 0, 0, 0, 0, 0}));
    robot.SetLayer(3);
    EXPECT_EQ(Weights(), (std::vector<float>{0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(robot.CurrentLayer(), 3);
    // The mood is kept across a disable and enable.
    robot.SetEnabled(false);
    robot.SetEnabled(true);
    // If enabling started the mood afresh, the 1 would be back at index 1 instead of staying at
    // index 3.
    EXPECT_EQ(Weights(), (std::vector<float>{0, 0, 0, 1, 0, 0, 0}));
}

TEST_F(RobotMoods, AnIdleAnimationPlaysForOneFrameAfterItsDelay) {
    Model(R"(, "DelayMean": 1, "DelayStdDev": 0)");
    std::vector<int> framesOn;
    // 110 frames are 2.2 s. With pulses about 51 frames apart, two fit and a third, near frame
    // 153, does not.
    for (int frame = 1; frame <= 110; ++frame) {
        Step(1);
        // Either bool counts, so the result does not depend on which animation is picked. A bool
        // left on for a second frame would add another entry and break the count of two.
        if (animator->GetBool("wave") || animator->GetBool("hop")) {
            framesOn.push_back(frame);
        }
    }
    // Every second (a delay drawn, then 50 frames of 0.02 s), for one frame each time.
    ASSERT_EQ(framesOn.size(), 2U);
    // The tolerance accepts gaps of 50 to 52 frames, leaving room for rounding when 0.02 s steps
    // are added up to one second.
    EXPECT_NEAR(framesOn[1] - framesOn[0], 51, 1);
}

TEST_F(RobotMoods, AssembleIsOneFrameLongAndStationaryHoldsUntilReset) {
    RobotAnimation& robot = Model("");
    robot.Assemble();
    EXPECT_TRUE(animator->GetBool("mekko_assemble"));
    Step(2);
    EXPECT_FALSE(animator->GetBool("mekko_assemble"));
    robot.Stationary();
    Step(5);
    EXPECT_TRUE(animator->GetBool("mekko_stationary"));
    robot.ResetStationary();
    // There is no Step() before this check: the reset has to clear the bool at once, not on the
    // next frame.
    EXPECT_FALSE(animator->GetBool("mekko_stationary"));
}

// A frozen robot whose model's "Release" state calls TurnOnPlayer from its clip's first moment:
// entering the state lets the robot go.
TEST_F(RobotMoods, EnteringTheReleaseStateFreesTheFrozenRobot) {
    Load(testing::STICK + "," + testing::GROUND + "," +
         testing::Robot("[0, 1.2]", R"(, "Disabled": true)"));
    engine::GameObject& model = Object("Model");
    // This controller lists no hooks, so the component that the clip's event calls is added by
    // hand.
    model.AddComponent<TurnOnPlayer>();
    auto& modelAnimator = model.AddComponent<engine::Animator>();
    std::string error;
    std::optional<engine::AnimationClip> release = engine::AnimationClip::FromJsonText(
        R"({"length": 1, "tracks": [], "events": [{"time": 0, "call": "Pim.TurnOnPlayer.OnStateEnter"}]})",
        error);
    // A failed parse leaves `release` empty, so the test must stop here, before `*release` is read
    // below.
    ASSERT_TRUE(release) << error;
    modelAnimator.SetController(engine::AnimatorController::FromJsonText(
                                    R"({"parameters": [{"name": "go", "type": "Trigger"}],
          "layers": [{"default": "Frozen", "states": [{"name": "Frozen"}, {"name": "Release", "clip": "Release"}],
                      "transitions": [{"from": "Frozen", "to": "Release",
                                       "conditions": [{"mode": "If", "parameter": "go"}]}]}]})"),
                                {{"Release", *release}});
    // Steps spent in "Frozen" show that the robot stays disabled until the trigger is set.
    Step(5);
    EXPECT_TRUE(Player().Disabled);
    modelAnimator.SetTrigger("go");
    Step(3);
    EXPECT_FALSE(Player().Disabled);
}

// The same release through the controller alone: the state names TurnOnPlayer among its hooks,
// and the animator adds the hook beside itself.
TEST_F(RobotMoods, TheReleaseStatesHookFreesTheFrozenRobot) {
    Load(testing::STICK + "," + testing::GROUND + "," +
         testing::Robot("[0, 1.2]", R"(, "Disabled": true)"));
    engine::GameObject& model = Object("Model");
    auto& modelAnimator = model.AddComponent<engine::Animator>();
    // No clips are passed, so no animation event can free the robot here; only the state's hook
    // can.
    modelAnimator.SetController(engine::AnimatorController::FromJsonText(
        R"({"parameters": [{"name": "go", "type": "Trigger"}],
          "layers": [{"default": "Frozen",
                      "states": [{"name": "Frozen"}, {"name": "Release", "hooks": ["Pim.TurnOnPlayer"]}],
                      "transitions": [{"from": "Frozen", "to": "Release",
                                       "conditions": [{"mode": "If", "parameter": "go"}]}]}]})"));
    Step(5);
    EXPECT_TRUE(Player().Disabled);
    // Still absent after the controller is set and stepped: the hook component appears only once
    // "Release" is entered, as the last check confirms.
    EXPECT_EQ(model.GetComponent<TurnOnPlayer>(), nullptr);
    modelAnimator.SetTrigger("go");
    Step();
    EXPECT_FALSE(Player().Disabled);
    EXPECT_NE(model.GetComponent<TurnOnPlayer>(), nullptr);
}

}  // namespace
}  // namespace Pim
