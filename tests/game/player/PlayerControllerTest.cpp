// The player controller as stories of physics steps (0.02 s each) through scene text: keys and a
// held stick drive a robot on wheels or a wheel-less sled (whose speeds only the controller
// changes), and the steps are read back from the bodies, the wheel motors, the model's turn, the
// hitboxes, the events and the sounds heard.

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/math/Rotation.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Joint2D.h"
#include "game/camera/CharacterCamera.h"
#include "game/camera/ParticleSystemFixedTimestep.h"
#include "game/mechanics/MechanicsTypes.h"
#include "game/player/CharacterCollision.h"
#include "tests/game/player/PlayerFixture.h"

namespace Pim {
namespace {

using engine::input::KeyCode;
using engine::physics2d::Body2D;
using engine::physics2d::BodyType2D;
using engine::physics2d::WheelJoint2D;
using testing::GROUND;
using testing::Robot;
using testing::STICK;

using Driving = testing::PlayerFixture;
using Jetpack = testing::PlayerFixture;
using Facing = testing::PlayerFixture;
using TriggerAreas = testing::PlayerFixture;
using PlayerStates = testing::PlayerFixture;

// A robot without wheels and without gravity, so its speeds change only by the controller's
// hand; it turns its model and switches its hitboxes as the robot does.
std::string Sled(const std::string& fields = "", const std::string& bodyFields = "",
                 const std::string& transform = "") {
    // Each argument is pasted behind the last entry of its JSON object, so it must be empty or
    // begin with a comma. The controller's fields come after the shared references, the transform
    // text after the position.
    return R"({"name": "Robot", "transform": {"position": [0, 5])" + transform + R"(},
  "components": [
    {"type": "engine.physics2d.Body2D", "Mass": 5, "LinearDrag": 0, "AngularDrag": 0)" +
           bodyFields + R"(},
    {"type": "engine.physics2d.BoxCollider2D", "Size": [1, 1]},
    {"type": "Pim.PlayerController", "CharacterGravityScale": 0, )" +
           testing::CONTROLLER_REFERENCES + fields + R"(}],
  "children": [
    )" + testing::HEAD_MODEL_AND_HITBOXES +
           R"(,
    {"name": "Flame", "components": [{"type": "engine.particles.ParticleSystem"},
                                     {"type": "Pim.ParticleSystemFixedTimestep"}]}]})";
}

// For a level driven by queued key events; the other levels here load STICK and are driven through
// Hold.
const std::string KEYS =
    R"({"name": "Keys", "components": [{"type": "Pim.Inputs.StandardInput"}]})";

// The model's turn about the vertical axis, degrees.
float ModelYaw(testing::PlayerFixture& level) {
    // Twice atan2(y, w) is the full angle only while the model turns about the vertical axis
    // alone. For -90 degrees y is -0.707 and w is 0.707, so atan2 gives -45 and the result is -90.
    const glm::quat turn = level.Object("Model").GetTransform().LocalRotation();
    return glm::degrees(2.0F * std::atan2(turn.y, turn.w));
}

// The order is left, middle, right, and the expected vectors in the tests below follow it.
std::vector<bool> ActiveHitboxes(testing::PlayerFixture& level) {
    return {level.Object("HitboxLeft").ActiveSelf(), level.Object("HitboxMiddle").ActiveSelf(),
            level.Object("HitboxRight").ActiveSelf()};
}

TEST_F(Driving, OldStyleWalkingRaisesTheSpeedByOneStepOfAccelerationUpToTheTopSpeed) {
    Load(STICK + "," + Sled());
    // One sample after each step, so speeds[n] is the speed after n + 1 steps: speeds[49] is 50 x
    // 0.2 = 10, the first to reach the top speed.
    std::vector<float> speeds;
    for (int step = 0; step < 60; ++step) {
        Hold({1.0F, 0.0F}, 1);
        speeds.push_back(Body().Velocity().x);
    }
    // WalkingAcceleration 10 x 0.02 s a step, never above WalkSpeed 10.
    for (int step = 0; step < 50; ++step) {
        SCOPED_TRACE(step);
        EXPECT_NEAR(speeds[step], 0.2F * static_cast<float>(step + 1), 1e-4F);
    }
    for (int step = 50; step < 60; ++step) {
        EXPECT_FLOAT_EQ(speeds[step], 10.0F);
    }
}

TEST_F(Driving, FasterThanTheTopSpeedItSlowsByOneStepOfAccelerationAndSettlesOnIt) {
    Load(STICK + "," + Sled());
    Body().SetVelocity({15.0F, 0.0F});
    std::vector<float> speeds;
    for (int step = 0; step < 30; ++step) {
        Hold({1.0F, 0.0F}, 1);
        speeds.push_back(Body().Velocity().x);
    }
    // One step takes 0.2 off the 15, and ten steps take 2 off it, which leaves 13 at index 9.
    EXPECT_NEAR(speeds[0], 14.8F, 1e-4F);
    EXPECT_NEAR(speeds[9], 13.0F, 1e-4F);
    // The drop of 5 takes 25 steps and ends at index 24. The last two checks show that the speed
    // then stays on 10 and does not swing below it.
    EXPECT_FLOAT_EQ(speeds[25], 10.0F);
    EXPECT_FLOAT_EQ(speeds[29], 10.0F);
    // Half input allows half the speed: from 10 it slows to 5.
    Hold({0.5F, 0.0F}, 100);
    EXPECT_FLOAT_EQ(Body().Velocity().x, 5.0F);
}

TEST_F(Driving, WheelMotorsTurnAgainstTheInputAndCarryTheRobotItsWay) {
    struct Row {
        const char* name;
        KeyCode key;
        float motorSpeed;
        // The way the robot should travel along x: 1 for right, -1 for left. The wheels turn with
        // the opposite sign.
        float direction;
    };
    const std::vector<Row> rows = {
        {"right: clockwise wheels, a negative speed", KeyCode::Right, -2000.0F, 1.0F},
        {"left: counter-clockwise, a positive speed", KeyCode::Left, 2000.0F, -1.0F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearScene();
        // Old-style walking is off so that the wheel motors do the driving instead of direct
        // changes to the body's speed.
        Load(GROUND + "," + KEYS + "," +
             Robot("[0, 1.2]", R"(, "UseOldStyleWalking": false, "UseSmoothedInput": false)", "") +
             "");
        Step(25);  // settle on the ground
        const float start = Body().Position().x;
        Input().QueueKey(row.key, true);
        Step(50);
        EXPECT_TRUE(Player().IsOnGround());
        for (WheelJoint2D* wheel : Object("Robot").GetComponents<WheelJoint2D>()) {
            EXPECT_TRUE(wheel->UseMotor());
            EXPECT_FLOAT_EQ(wheel->Motor().MotorSpeed, row.motorSpeed);
        }
        // Multiplying by the direction lets one check serve both ways: a robot that went from 0 to
        // -1.5 on the left key gives 1.5.
        EXPECT_GT((Body().Position().x - start) * row.direction, 1.0F);
        // The result is a sign and not a yes or no: -1 for the clockwise wheels of a drive to the
        // right, 1 for a drive to the left.
        EXPECT_EQ(Player().AreWheelsSpinning(), -static_cast<int>(row.direction));
        // The release is queued like the press, so a step must run for it to take effect before
        // the next row presses the other key.
        Input().QueueKey(row.key, false);
        Step(1);
    }
}

TEST_F(Driving, AQuickFlickThrowsTheRobotItsWayAndAHoldDoesNot) {
    struct Row {
        const char* name;
        // Steps of 0.02 s, so 19 steps are 0.38 s and 30 are 0.6 s; the longest hold that still
        // counts as a flick lies between the two.
        int heldSteps;
        bool enabled;
        // An impulse of 10 on a mass of 5 adds a speed of 10 / 5 = 2. With no drag and no gravity
        // it is still there when it is read.
        float speedAfter;
    };
    const std::vector<Row> rows = {
        {"a 0.2 s flick: impulse 10 on 5 kg", 10, true, 2.0F},
        {"a 0.38 s flick still counts", 19, true, 2.0F},
        {"a 0.6 s hold gives nothing", 30, true, 0.0F},
        {"boost switched off", 10, false, 0.0F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearScene();
        // Motors without wheels: the controller changes no speed but the flick's.
        Load(STICK + "," +
             Sled(std::string(R"(, "UseOldStyleWalking": false, "DriftAcceleration": 0,
                                  "SwipeBoostEnabled": )") +
                  (row.enabled ? "true" : "false")));
        Hold({1.0F, 0.0F}, row.heldSteps);
        // Still at rest during the hold: the throw comes only when the stick is let go, since only
        // then is the length of the hold known.
        EXPECT_FLOAT_EQ(Body().Velocity().x, 0.0F);
        Hold({0.0F, 0.0F}, 2);
        EXPECT_NEAR(Body().Velocity().x, row.speedAfter, 1e-4F);
    }
}

TEST_F(Driving, DigitalInputTurnsEachAxisIntoItsSignPastTheDeadZone) {
    Load(STICK + "," + Sled(R"(, "UseDigitalInput": true)"));
    struct Row {
        glm::vec2 held;
        glm::vec2 read;
    };
    // The dead zone includes its edge, 0.3, and each axis is judged by itself: in the last row x
    // becomes -1 while y, at 0.2, becomes 0.
    for (const Row& row : std::vector<Row>{{{0.3F, -0.31F}, {0.0F, -1.0F}},
                                           {{0.5F, 0.0F}, {1.0F, 0.0F}},
                                           {{-0.9F, 0.2F}, {-1.0F, 0.0F}}}) {
        Hold(row.held, 1);
        EXPECT_EQ(Player().Input().CurrentInput, row.read);
    }
}

TEST_F(Driving, AnInputOfLengthOneThousandthIsNoInput) {
    Load(STICK + "," + Sled());
    Hold({0.5F, 0.0F}, 1);
    // Taken right after a step with real input; the five steps of tiny input that follow must not
    // move this time forward.
    const float lastActive = Player().Input().LastActiveInputTime;
    Hold({0.001F, 0.0F}, 5);
    EXPECT_FALSE(Player().Input().InputActive);
    EXPECT_FLOAT_EQ(Player().Input().LastActiveInputTime, lastActive);
    // Just past the limit. Together with the steps at 0.001 this pins the comparison: the length
    // must be greater than one thousandth, not equal to it.
    Hold({0.0011F, 0.0F}, 1);
    EXPECT_TRUE(Player().Input().InputActive);
}

TEST_F(Driving, TheEngineFollowsTheInputOnTheGroundAndFadesAfterItAndTheWheelsHumAsTheyTurn) {
    Load(GROUND + "," + STICK + "," + Robot("[0, 1.2]", R"(, "UseOldStyleWalking": false,
               "EngineSound": {"SoundGroups": [{"SoundGroup": "Engine"}]},
               "WheelSound": {"SoundGroups": [{"SoundGroup": "Wheels"}]},
               "WheelRotationToVolumeRatio": 0.001)"));
    // The robot starts slightly above the floor and needs these steps to land, because the engine
    // sound is tested for driving on the ground.
    Step(25);
    Hold({0.6F, 0.0F}, 25);
    // The volume is the length of the input itself, so a stick held at 0.6 sounds at 0.6.
    EXPECT_FLOAT_EQ(Volume("Engine"), 0.6F);
    const float spin = std::abs(Get<Body2D>("WheelLeft").AngularVelocity());
    EXPECT_GT(spin, 100.0F);
    // The spin is scaled by WheelRotationToVolumeRatio and capped at 1: a spin of 600 would sound
    // at 0.6, and from 1000 upwards the volume stays at 1.
    EXPECT_NEAR(Volume("Wheels"), std::min(1.0F, spin * 0.001F), 0.05F);
    // Released: the engine fades from 0.6 over MovementFadeOutTime (0.25 s) to silence.
    Hold({0.0F, 0.0F}, 5);
    // Five steps are 0.1 s of the 0.25 s fade, so 60 percent of 0.6 is left: 0.36.
    EXPECT_NEAR(Volume("Engine"), 0.6F * (1.0F - 0.1F / 0.25F), 1e-4F);
    Hold({0.0F, 0.0F}, 10);
    // Fifteen steps since the release are 0.3 s, longer than the whole fade.
    EXPECT_FLOAT_EQ(Volume("Engine"), 0.0F);
    // The changes in volume all act on one running sound; a second start would mean that the clip
    // was triggered again along the way.
    EXPECT_EQ(Starts("Engine"), 1);
}

TEST_F(Jetpack, ThrustBurnsFuelAndBelowTheThresholdNothingHappens) {
    Load(STICK + "," + Sled(R"(, "JetpackParticles": {"ref": "Robot/Flame"},
                               "JetpackSound": {"SoundGroups": [{"SoundGroup": "Jet"}]})"));
    std::vector<float> fuel;
    // FuelUpdate passes on the new level of the tank, so the vector becomes a record of each
    // change in order.
    Player().FuelUpdate.AddListener([&fuel](float level) { fuel.push_back(level); });
    auto& flame = Get<ParticleSystemFixedTimestep>("Flame");

    // An upward input of 0.25 stays below the jetpack's threshold: no fuel burns, no flame shows
    // and no lift appears.
    Hold({0.0F, 0.25F}, 10);
    EXPECT_EQ(fuel, std::vector<float>{1.0F});  // the first step fills the tank, once
    EXPECT_FALSE(flame.Play());
    EXPECT_FLOAT_EQ(Body().Velocity().y, 0.0F);

    Hold({0.0F, 1.0F}, 10);
    // One event for the first fill and one for each of the ten burning steps. Asserted first
    // because the next line reads the last entry.
    ASSERT_EQ(fuel.size(), 11U);
    // Burning 0.1 a second takes 0.002 a step, so ten steps bring the full tank down to 0.98.
    EXPECT_NEAR(fuel.back(), 1.0F - 10 * 0.1F * 0.02F, 1e-5F);
    EXPECT_TRUE(flame.Play());
    // 10 N on 5 kg for 0.2 s.
    EXPECT_NEAR(Body().Velocity().y, 0.4F, 1e-4F);
    EXPECT_GT(Volume("Jet"), 0.3F);

    // Released: no thrust, and the tank stays as it is.
    Hold({0.0F, 0.0F}, 20);
    // The count has not grown, so no event is sent while the level stands still, and releasing the
    // stick does not refill the tank.
    EXPECT_EQ(fuel.size(), 11U);
    EXPECT_NEAR(Player().Fuel(), 0.98F, 1e-5F);
    EXPECT_FALSE(flame.Play());
}

TEST_F(Jetpack, AnEmptyTankRefillsOnlyWhileAskedAndThenPulses) {
    Load(STICK + "," + Sled(R"(, "ExpendFuelPerSecond": 10, "RefuelPerSecond": 1)"));
    std::vector<float> fuel;
    Player().FuelUpdate.AddListener([&fuel](float level) { fuel.push_back(level); });
    // The first step both fills the tank and burns 0.2, so nine steps give ten events: one fill,
    // five burns down to 0, then four that alternate between refuelling and burning. The last
    // burns find only 0.02 and stop at 0, never below it.
    Hold({0.0F, 1.0F}, 9);
    // Five steps of 0.2 empty the tank; below 0.01 it regains 0.02 a step and thrusts again.
    const std::vector<float> expected = {1.0F, 0.8F,  0.6F, 0.4F,  0.2F,
                                         0.0F, 0.02F, 0.0F, 0.02F, 0.0F};
    // Asserted because the loop indexes fuel by the length of expected.
    ASSERT_EQ(fuel.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(fuel[i], expected[i], 1e-5F) << i;
    }
}

TEST_F(Jetpack, InfiniteFuelFillsTheTankEveryStepBeforeTheBurn) {
    Load(STICK + "," + Sled(R"(, "InfiniteFuel": true)"));
    std::vector<float> fuel;
    Player().FuelUpdate.AddListener([&fuel](float level) { fuel.push_back(level); });
    Hold({0.0F, 1.0F}, 2);
    // Two events a step, a fill and a burn: 1, then 1 - 0.1 x 0.02 = 0.998, and the same again in
    // the second step. The order shows that the fill comes before the burn.
    ASSERT_EQ(fuel.size(), 4U);
    EXPECT_FLOAT_EQ(fuel[0], 1.0F);
    EXPECT_NEAR(fuel[1], 0.998F, 1e-6F);
    EXPECT_FLOAT_EQ(fuel[2], 1.0F);
    EXPECT_NEAR(fuel[3], 0.998F, 1e-6F);
}

TEST_F(Jetpack, ItStopsPushingOnceTheRobotRisesFasterThanTheCap) {
    Load(STICK + "," + Sled());
    // Already above the cap when the thrust is asked for. Gravity and drag are both off, so any
    // change in this speed could only come from the jetpack.
    Body().SetVelocity({0.0F, 3.0F});
    Hold({0.0F, 1.0F}, 5);
    // Above MaxJetPackVelocity 2: no thrust, and the ask refuels the full tank not at all.
    EXPECT_FLOAT_EQ(Body().Velocity().y, 3.0F);
    EXPECT_FLOAT_EQ(Player().Fuel(), 1.0F);
}

TEST_F(Facing, TheModelTurnsTowardsTheWayItDrivesAndOnlyItsHitboxIsOn) {
    Load(STICK + "," + Sled());
    // Five steps of 7.2 are 36 degrees, and a turn to the right reads as a negative yaw.
    Hold({1.0F, 0.0F}, 5);
    // 360 degrees a second: 7.2 a step.
    EXPECT_NEAR(ModelYaw(*this), -36.0F, 1e-3F);
    Hold({1.0F, 0.0F}, 10);
    // Fifteen steps could turn 108 degrees, so a reading of 90 shows that the turn stops at its
    // goal.
    EXPECT_NEAR(ModelYaw(*this), -90.0F, 1e-3F);
    EXPECT_EQ(ActiveHitboxes(*this), (std::vector<bool>{false, false, true}));
    // From -90 to 90 is half a turn, which takes 25 steps; 30 leave a few to spare.
    Hold({-1.0F, 0.0F}, 30);
    EXPECT_NEAR(ModelYaw(*this), 90.0F, 1e-3F);
    EXPECT_EQ(ActiveHitboxes(*this), (std::vector<bool>{true, false, false}));
    // Below RotationDeadZoneStart the turn is partial: 0.125 of 0.25 is half of 90.
    Hold({0.125F, 0.0F}, 50);
    // The turn from 90 to -45 is 135 degrees, about 19 steps, so after 50 the model rests at its
    // partial angle.
    EXPECT_NEAR(ModelYaw(*this), -45.0F, 1e-3F);
}

TEST_F(Facing, OnItsBackRightInputTurnsTheModelLeft) {
    // FreezeRotation keeps the robot upside down for the whole test; otherwise it could be righted
    // and the input would turn the model the usual way.
    Load(STICK + "," + Sled("", R"(, "FreezeRotation": true)", R"(, "rotation": 180)"));
    Hold({1.0F, 0.0F}, 20);
    // The yaw is read in the model's local frame, which is upside down here, so the same input
    // that gives -90 on an upright robot gives 90.
    EXPECT_NEAR(ModelYaw(*this), 90.0F, 1e-3F);
}

TEST_F(Facing, IdleWithSpinningWheelsItKeepsItsSideThenFacesTheCameraAndHoldsTheWheels) {
    Load(STICK + "," +
         Robot("[0, 5]", R"(, "CharacterGravityScale": 0)", R"(, "FreezeRotation": true)"));
    // The wheels are bodies of their own and have their own gravity scale; left alone they would
    // drag the floating robot down.
    for (const char* wheel : {"WheelLeft", "WheelRight"}) {
        Get<Body2D>(wheel).SetGravityScale(0.0F);
    }
    Hold({1.0F, 0.0F}, 20);
    EXPECT_NEAR(ModelYaw(*this), -90.0F, 1e-3F);
    // Idle for 2.5 s while the wheels roll on faster than MinWheelMomentum.
    for (int step = 0; step < 125; ++step) {
        // Set afresh before each step, so the wheel cannot slow down during the wait. Only the
        // left wheel is driven, so one spinning wheel is enough to keep the model on its side.
        Get<Body2D>("WheelLeft").SetAngularVelocity(-100.0F);
        Hold({0.0F, 0.0F}, 1);
    }
    EXPECT_NEAR(ModelYaw(*this), -90.0F, 1e-3F);
    // The wheels stop: it turns to the camera and the motors hold them.
    for (const char* wheel : {"WheelLeft", "WheelRight"}) {
        Get<Body2D>(wheel).SetAngularVelocity(0.0F);
    }
    // A quarter turn takes 13 steps at 7.2 degrees each, so the model has reached the camera well
    // before the 20 are over.
    Hold({0.0F, 0.0F}, 20);
    EXPECT_NEAR(ModelYaw(*this), 0.0F, 1e-3F);
    EXPECT_EQ(ActiveHitboxes(*this), (std::vector<bool>{false, true, false}));
    for (WheelJoint2D* wheel : Object("Robot").GetComponents<WheelJoint2D>()) {
        // A motor that is on with a target speed of 0 works as a brake; with the motor off the
        // wheels would roll freely.
        EXPECT_TRUE(wheel->UseMotor());
        EXPECT_FLOAT_EQ(wheel->Motor().MotorSpeed, 0.0F);
    }
}

TEST_F(Facing, StraightUpFacesTheCameraAndHoldsTheWheelsWhileTheJetpackLifts) {
    Load(GROUND + "," + STICK + "," +
         Robot("[0, 1.2]", R"(, "UseOldStyleWalking": false, "JetpackForceMagnitude": 150)"));
    Step(25);
    // Turns the model to its side first, so that facing the camera later is a real change and not
    // the starting pose.
    Hold({1.0F, 0.0F}, 20);
    const float ground = Body().Position().y;
    // 0.8 s of straight-up input, time enough for the quarter turn back and for the stronger
    // jetpack force to lift the robot off the floor.
    Hold({0.0F, 1.0F}, 40);
    EXPECT_NEAR(ModelYaw(*this), 0.0F, 1e-3F);
    for (WheelJoint2D* wheel : Object("Robot").GetComponents<WheelJoint2D>()) {
        EXPECT_TRUE(wheel->UseMotor());
        EXPECT_FLOAT_EQ(wheel->Motor().MotorSpeed, 0.0F);
    }
    EXPECT_GT(Body().Position().y, ground + 0.2F);
}

TEST_F(Facing, TheRightingForcePushesATippedRobotBackUpWhenAllowed) {
    struct Row {
        const char* name;
        const char* fields;
        bool rights;
    };
    const std::vector<Row> rows = {
        {"still, allowed", "", true},
        {"still, switched off", R"(, "StandUpWhileStill": false)", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearScene();
        Load(STICK + "," +
             Sled(std::string(R"(, "StandUpForceMagnitude": 40)") + row.fields, "",
                  R"(, "rotation": -30)"));
        Step(10);
        // The robot starts at -30 degrees, so the size of the angle is its distance from upright.
        const float tilt = std::abs(Body().Rotation());
        if (row.rights) {
            EXPECT_LT(tilt, 25.0F);
        } else {
            // With the force switched off nothing else turns the body: there is no gravity and no
            // contact, so the tilt stays exactly where it began.
            EXPECT_FLOAT_EQ(tilt, 30.0F);
        }
    }
}

TEST_F(TriggerAreas, BuddyAndSmileyAreasWaitOutTheirCoolDownAndArrowsFireEachTime) {
    Load(STICK + "," + Sled(R"(, "UITriggerCooldown": 3)") + R"(,
      {"name": "Buddy", "tag": "BuddyUITrigger", "transform": {"position": [10, 5]},
       "components": [{"type": "engine.physics2d.BoxCollider2D", "IsTrigger": true}]},
      {"name": "Smiley", "tag": "SmileyUITrigger", "transform": {"position": [20, 5]},
       "components": [{"type": "engine.physics2d.BoxCollider2D", "IsTrigger": true}]},
      {"name": "Arrow", "tag": "ArrowUITrigger", "transform": {"position": [30, 5]},
       "components": [{"type": "engine.physics2d.BoxCollider2D", "IsTrigger": true}]})");
    std::vector<std::string> story;
    Player().OnBuddyUITriggerEnter.AddListener([&story] { story.emplace_back("buddy"); });
    Player().OnSmileyUITriggerEnter.AddListener([&story] { story.emplace_back("smiley"); });
    Player().OnArrowUITriggerEnter.AddListener([&story] { story.emplace_back("arrow"); });
    const auto visit = [&](float x, int awaySteps) {
        // The robot is put straight into the area, given two steps for the overlap to be noticed,
        // and then put back at x = 0, away from all three areas, for the given wait.
        Body().SetPosition({x, 5.0F});
        Step(2);
        Body().SetPosition({0.0F, 5.0F});
        Step(awaySteps);
    };
    visit(10, 50);  // a buddy area never fires before the robot has left one
    visit(10, 50);  // left 1 s ago
    visit(10, 50);  // left 1 s ago again
    // The bars divide the story, so the final comparison shows which group of visits caused an
    // event and not just how many there were.
    story.emplace_back("|");
    // Added to the 50 steps of the last visit this makes 200 steps, or 4 s since the buddy area
    // was left, which is past the cool-down of 3 s.
    Step(150);  // 4 s away
    visit(10, 10);
    story.emplace_back("|");
    visit(20, 50);   // a smiley area fires at the first entry
    visit(20, 200);  // within the cool-down
    visit(20, 10);   // 4 s later
    story.emplace_back("|");
    visit(30, 2);
    visit(30, 2);
    // The three early buddy visits leave nothing before the first bar, the middle smiley visit is
    // swallowed by its cool-down, and both arrow visits count although they follow each other
    // closely.
    EXPECT_EQ(story, (std::vector<std::string>{"|", "buddy", "|", "smiley", "smiley", "|", "arrow",
                                               "arrow"}));
}

TEST_F(PlayerStates, TwoStunsInARowStartOnceAndEndOnceAtTheLaterEndWhileTheInputReadsZero) {
    // Without the flick boost: a stun that cuts a short input would throw the robot as a flick.
    Load(STICK + "," + Sled(R"(, "SwipeBoostEnabled": false)"));
    std::vector<std::string> story;
    Player().OnStunStart.AddListener([&story] { story.emplace_back("start"); });
    Player().OnStunEnd.AddListener([&story] { story.emplace_back("end"); });
    Hold({1.0F, 0.0F}, 5);
    // With zero input and no drag the sled keeps its speed, so this value must still hold at the
    // end of the stun.
    const float speed = Body().Velocity().x;
    Player().Stun(1.0F);
    Hold({1.0F, 0.0F}, 10);
    Player().Stun(0.3F);  // replaces the end: 0.3 s from now, sooner than the first stun's
    // 14 steps are 0.28 s, just inside the new stun of 0.3 s; the two steps further down pass its
    // end.
    Hold({1.0F, 0.0F}, 14);
    EXPECT_TRUE(Player().IsStunned());
    EXPECT_FLOAT_EQ(Body().Velocity().x, speed);
    EXPECT_EQ(Player().Input().CurrentInput, glm::vec2(0.0F, 0.0F));
    Hold({1.0F, 0.0F}, 2);
    EXPECT_FALSE(Player().IsStunned());
    // The stick was held all along, so the robot gains speed again as soon as the input counts,
    // without being released first.
    EXPECT_GT(Body().Velocity().x, speed);
    Hold({1.0F, 0.0F}, 20);
    // The second Stun call came while the first was running, so it moved the end without
    // announcing a new start.
    EXPECT_EQ(story, (std::vector<std::string>{"start", "end"}));
}

// The level's stunning and time-warp zones find the controller on the robot's body by the
// interfaces it carries, with no wiring in the scene.
TEST_F(PlayerStates, AStunnerZoneStunsTheRobotAndATimeWarpTellsItHowSlowItIs) {
    // The scene text names Pim.Stunner and Pim.TimeWarp, so their types have to be registered
    // before the level is loaded.
    RegisterMechanicsTypes(engine::TypeRegistry::Instance());
    Load(STICK + "," + Sled(R"(, "SwipeBoostEnabled": false)") +
         R"(, {"name": "Zap", "transform": {"position": [2, 5]}, "components": [
               {"type": "engine.physics2d.BoxCollider2D", "IsTrigger": true, "Size": [1, 4]},
               {"type": "Pim.Stunner", "StunTime": 0.5}]},
             {"name": "Slow", "transform": {"position": [-3, 5]}, "components": [
               {"type": "engine.physics2d.BoxCollider2D", "IsTrigger": true, "Size": [2, 4]},
               {"type": "Pim.TimeWarp", "TimeModifier": 0.5, "PhaseInTime": 0.1}]})");
    // Speeding up by 0.2 a step, the body reaches the zone's edge after about 22 steps. The stun
    // lasts 25 steps, so it is still running at step 40.
    Hold({1.0F, 0.0F}, 40);
    EXPECT_TRUE(Player().IsStunned()) << "driven into the stunner";
    EXPECT_FLOAT_EQ(Player().TimeWarp(), 1.0F);

    Object("Robot").GetTransform().SetPosition({-3.0F, 5.0F, 0.0F});  // teleported into the warp
    // 0.4 s, longer than the warp's PhaseInTime of 0.1 s. The check below asks only that the
    // factor has dropped below 1, not for an exact value.
    Hold({0.0F, 0.0F}, 20);
    EXPECT_LT(Player().TimeWarp(), 1.0F) << "inside the time warp";
}

TEST_F(PlayerStates, AnArrowAreaWiredToStunStopsTheRobotFromTheSceneAlone) {
    // The event is wired in the scene text by target, component and method name, with the stun
    // time as its argument; the test adds no listener.
    Load(STICK + "," + Sled(R"(, "OnArrowUITriggerEnter": [{"Target": {"ref": "Robot"},
               "Component": "Pim.PlayerController", "Method": "Stun", "Argument": 0.5}])") +
         R"(, {"name": "Arrow", "tag": "ArrowUITrigger", "transform": {"position": [3, 5]},
               "components": [{"type": "engine.physics2d.BoxCollider2D", "IsTrigger": true,
                               "Size": [1, 4]}]})");
    Hold({1.0F, 0.0F}, 40);
    EXPECT_TRUE(Player().IsStunned());
    const float x = Body().Position().x;
    // The body meets the area at about x = 2, after some 32 steps, and coasts on for the rest at
    // the speed it had, to about x = 3. Without a stun it would still be speeding up.
    EXPECT_GT(x, 2.0F);
    EXPECT_LT(x, 4.0F);
}

TEST_F(PlayerStates, ADisabledRobotIsFrozenWithoutCollisionOrHitboxesUntilReleased) {
    Load(STICK + "," + GROUND + "," + Robot("[0, 3]", R"(, "Disabled": true)"));
    Hold({1.0F, 0.0F}, 20);
    // A kinematic body is not moved by gravity, which is why the robot still hangs at its starting
    // height of 3.
    EXPECT_EQ(Body().BodyType(), BodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(Body().Position().y, 3.0F);
    EXPECT_FALSE(Get<CharacterCollision>("Robot").Enabled());
    EXPECT_EQ(ActiveHitboxes(*this), (std::vector<bool>{false, false, false}));
    // Only a field is written; the controller notices it in the following steps and undoes the
    // freeze there.
    Player().Disabled = false;
    Hold({1.0F, 0.0F}, 20);
    EXPECT_EQ(Body().BodyType(), BodyType2D::Dynamic);
    EXPECT_TRUE(Get<CharacterCollision>("Robot").Enabled());
    // All three hitboxes were off; the one for the way the robot now drives comes back, not all of
    // them.
    EXPECT_EQ(ActiveHitboxes(*this), (std::vector<bool>{false, false, true}));
    EXPECT_LT(Body().Position().y, 3.0F);
}

TEST_F(PlayerStates, TheBodyTakesTheCharactersMassAndGravityEveryStep) {
    // The body's own values, mass 5 and gravity scale 2, differ from the character's 7 and 0, so
    // the checks can tell which of them won.
    Load(STICK + "," + Sled(R"(, "CharacterMass": 7)", R"(, "GravityScale": 2)"));
    Step(1);
    EXPECT_FLOAT_EQ(Body().Mass(), 7.0F);
    EXPECT_FLOAT_EQ(Body().GravityScale(), 0.0F);
    // A mass set from outside lasts only until the next step, when the controller writes its own
    // again. A lasting change has to go through CharacterMass.
    Body().SetMass(1.0F);
    Step(1);
    EXPECT_FLOAT_EQ(Body().Mass(), 7.0F);
}

TEST_F(PlayerStates, TheLastEnabledControllerIsCurrentAndTheLevelCameraFollowsIt) {
    Load(STICK + "," + Sled() + R"(,
      {"name": "Rail", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Pim.CameraRail", "RailWidth": 100, "RailHeight": 0}]},
      {"name": "Rig", "components": [{"type": "Pim.CharacterCamera", "SmoothTime": 0.01}],
       "children": [{"name": "Camera", "components": [{"type": "engine.render.Camera"}]}]})");
    EXPECT_EQ(PlayerController::CurrentPlayer(), &Player());
    // In 100 steps the robot gets about 15 to the right: 5 while speeding up and 10 at top speed.
    // A camera that stayed behind would miss the 0.3 by far.
    Hold({1.0F, 0.0F}, 100);
    EXPECT_NEAR(Object("Rig").GetTransform().Position().x, Body().Position().x, 0.3F);
    // Disabling the current controller leaves no current player at all, so code that asks for it
    // has to expect null.
    Player().SetEnabled(false);
    EXPECT_EQ(PlayerController::CurrentPlayer(), nullptr);
    Player().SetEnabled(true);
    EXPECT_EQ(PlayerController::CurrentPlayer(), &Player());
}

}  // namespace
}  // namespace Pim
