/*
 * Runs the moving mechanics of a level, from bumpers and lifts to portals and spawners, in a
 * stepped 2D physics world. Each test builds a scene from JSON text, steps it in frames of 0.02 s
 * and compares positions, velocities and component states, or the event lines from Heard(), with
 * expected values. The scene helpers return text that is joined with commas, so their callers must
 * keep the JSON whole. Tests that loop over rows either clear the scene for each row or carry its
 * state on to the next.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/ServiceSlot.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/SurfaceEffector2D.h"
#include "game/mechanics/Catapult.h"
#include "game/mechanics/ConveyorBelt.h"
#include "game/mechanics/Elevator.h"
#include "game/mechanics/MoveAlongTrack.h"
#include "game/mechanics/Spawner.h"
#include "game/mechanics/Zones.h"
#include "tests/game/mechanics/MechanicsFixture.h"

namespace Pim {
namespace {

using engine::physics2d::Body2D;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Testing::FLOOR;
using Testing::Heard;
using Testing::HeardBy;
using ::testing::IsEmpty;
using Testing::Listeners;
using Testing::MechanicsFixture;

// A world without gravity, so the stories are about the mechanics alone.
class Weightless : public MechanicsFixture {
public:
    // The base constructor has already built the world and no scene is loaded yet, so the bodies
    // never move under the default gravity. GravityScale can still be checked here, but changing
    // it has no effect on speed.
    Weightless() { World().SetGravity({0.0F, 0.0F}); }
};

using Bumpers = Weightless;

// A ball flies straight at a round bumper at 3 m/s (v = -3 n at the contact).
TEST_F(Bumpers, AHeadOnHitBouncesBackAlongTheNormalAddingSpeedUpToTheCap) {
    struct Row {
        const char* name;
        const char* fields;
        float speed;  // upwards afterwards
        bool bumped;
    };
    // The ball arrives at -3. Mirrored that is 3, and the default extra of 2 makes 5. With an
    // extra of 20 the sum of 23 is cut to max(3, 10) = 10, where 10 is the default
    // MaxExtraVelocity. With no layers the ball just lands on the collider and stops.
    const std::vector<Row> rows = {
        {"mirrored plus extra", R"("Layers": 4294967295)", 5.0F, true},
        {"capped at max(|v|, MaxExtraVelocity)", R"("Layers": 4294967295, "ExtraVelocity": 20)",
         10.0F, true},
        {"no layers bounce nothing", R"("Layers": 0)", 0.0F, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row loads objects of the same names, so the old ones must go first for Get to find
        // the new ball. Clearing also empties the story that is counted below.
        ClearScene();
        Load(R"({"name": "Bumper", "components": [
          {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.5},
          {"type": "Pim.Bumper", )" +
             std::string(row.fields) + R"(, "OnBumped": )" + HeardBy("Log") + R"(}]},
        {"name": "Ball", "transform": {"position": [0, 0.75]}, "components": [
          {"type": "engine.physics2d.Body2D", "Velocity": [0, -3]},
          {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.2}]})" +
             Listeners({"Log"}));
        auto& ball = Get<Body2D>("Ball");
        // The gap is 0.75 - 0.5 - 0.2 = 0.05 m and the ball covers 0.06 m a step, so ten steps are
        // plenty.
        ASSERT_TRUE(StepUntil([&] { return ball.IsTouchingLayers(); }, 10));
        EXPECT_NEAR(ball.Velocity().x, 0.0F, 1e-3F);
        EXPECT_NEAR(ball.Velocity().y, row.speed, 1e-2F);
        EXPECT_EQ(Heard().size(), row.bumped ? 1U : 0U);
    }
}

using Catapults = MechanicsFixture;

TEST_F(Catapults, AFlingRunsTheMotorForItsDelayAndIgnoresFlingsMeanwhile) {
    // The hinge is loaded with its motor on, and the catapult has to switch it off by the first
    // step. Both event lists go to Log, so one fling adds two lines.
    Load(R"({"name": "Arm", "components": [
      {"type": "engine.physics2d.Body2D"},
      {"type": "engine.physics2d.BoxCollider2D", "Size": [3, 0.2]},
      {"type": "engine.physics2d.HingeJoint2D", "UseMotor": true,
       "Motor": {"MotorSpeed": 300, "MaxMotorTorque": 500}},
      {"type": "Pim.Catapult", "Hinge": {"ref": "Arm"}, "DelayTime": 0.1,
       "OnFling": )" +
         HeardBy("Log") + R"(, "OnFlingCommon": )" + HeardBy("Log") + R"(}]})" +
         Listeners({"Log"}));
    auto& catapult = Get<Catapult>("Arm");
    auto& hinge = Get<engine::physics2d::HingeJoint2D>("Arm");
    Step();
    EXPECT_FALSE(hinge.UseMotor()) << "off from the start";
    catapult.Fling();
    EXPECT_TRUE(hinge.UseMotor());
    Step(2);
    // Had this second fling been accepted, the delay would start again, the motor would still run
    // at the sixth step and the story would hold four lines.
    catapult.Fling();
    // 2 + 3 steps make 0.1 s, and the motor still runs then; the sixth step ends it.
    Step(3);
    EXPECT_TRUE(hinge.UseMotor()) << "0.1 s after the first fling";
    Step();
    EXPECT_FALSE(hinge.UseMotor());
    EXPECT_EQ(catapult.CurrentState(), Catapult::State::Ready);
    EXPECT_THAT(Heard(), ElementsAre("Log hears", "Log hears"));
    catapult.Fling();
    EXPECT_EQ(Heard().size(), 4U);
}

using Belts = MechanicsFixture;

TEST_F(Belts, EveryPieceRunsAtTheBeltsSpeedTheLeftEndsAnimationMirrored) {
    Load(R"({"name": "Belt", "children": [
      {"name": "LeftEnd", "components": [
        {"type": "engine.physics2d.BoxCollider2D"}, {"type": "engine.physics2d.SurfaceEffector2D"}]},
      {"name": "Middle", "transform": {"position": [1, 0]}, "components": [
        {"type": "engine.physics2d.BoxCollider2D"}, {"type": "engine.physics2d.SurfaceEffector2D"}]}],
     "components": [{"type": "Pim.ConveyorBelt", "Velocity": 2,
                     "LeftEnd": {"ref": "Belt/LeftEnd"}}]})");
    for (const char* piece : {"Belt/LeftEnd", "Belt/Middle"}) {
        auto& animator = Object(piece)->AddComponent<engine::Animator>();
        animator.SetController(engine::AnimatorController::FromJsonText(
            R"({"parameters": [{"name": "velocity", "type": "Float"}], "layers": []})"));
    }
    auto& belt = Get<ConveyorBelt>("Belt");
    // Gives effector speed and animator velocity for LeftEnd, then the same pair for Middle. So 2,
    // -2, 2, 2 means that both pieces push at 2 and only the left end's animation is negated.
    const auto speeds = [&] {
        std::vector<float> seen;
        for (const char* piece : {"Belt/LeftEnd", "Belt/Middle"}) {
            seen.push_back(Get<engine::physics2d::SurfaceEffector2D>(piece).Speed);
            seen.push_back(Get<engine::Animator>(piece).GetFloat("velocity"));
        }
        return seen;
    };
    Step();
    EXPECT_THAT(speeds(), ElementsAre(2.0F, -2.0F, 2.0F, 2.0F));
    belt.Reverse();
    Step();
    EXPECT_THAT(speeds(), ElementsAre(-2.0F, 2.0F, -2.0F, -2.0F));
    belt.Stop();
    Step();
    // A reversal while stopped must be ignored and not remembered: had it counted, Resume would
    // bring back 2 and not -2.
    belt.Reverse();
    Step();
    EXPECT_THAT(speeds(), ElementsAre(0.0F, 0.0F, 0.0F, 0.0F)) << "a stopped belt stays stopped";
    belt.Resume();
    Step();
    EXPECT_THAT(speeds(), ElementsAre(-2.0F, 2.0F, -2.0F, -2.0F)) << "as it ran before";
    EXPECT_EQ(WarningCount(), 0U);
}

// A lift platform sliding straight up from y = 0 to its top at 3 m, held to the world.
std::string Lift(const std::string& fields, const std::string& more = "") {
    // At 90 degrees the slider's axis points up, so the limits of 0 to 3 are heights. The fields
    // follow a comma and must not be empty; more, if given, has to begin with a comma of its own.
    return R"({"name": "Lift", "components": [
      {"type": "engine.physics2d.Body2D", "GravityScale": 0, "FreezeRotation": true},
      {"type": "engine.physics2d.BoxCollider2D", "Size": [2, 0.2]},
      {"type": "engine.physics2d.SliderJoint2D", "Angle": 90, "UseLimits": true,
       "Limits": {"Min": 0, "Max": 3}, "Motor": {"MaxMotorTorque": 1000}},
      {"type": "Pim.Elevator", "Joint": {"ref": "Lift"}, "ElevatorSpeed": 3, )" +
           fields + "}]}" + more;
}

class Lifts : public MechanicsFixture {
public:
    float Height() { return Object("Lift")->GetTransform().Position().y; }
};

TEST_F(Lifts, ALiftRidesToTheTopWaitsThereAndComesBack) {
    Load(Lift(R"("WaitAtStop": 0.5)"));
    auto& lift = Get<Elevator>("Lift");
    Step();
    EXPECT_TRUE(lift.Moving()) << "off at the first step";
    // The ride of 3 m at 3 m/s takes about 1 s, or 50 steps, so 200 leaves a wide margin.
    ASSERT_TRUE(StepUntil([&] { return !lift.Moving(); }, 200));
    EXPECT_NEAR(Height(), 3.0F, 0.1F);
    // The direction flips on arrival and not on departure, so the waiting lift already points
    // down.
    EXPECT_FALSE(lift.GoingUp());
    // The wait of 0.5 s is 25 steps: after 20 the lift still stands, after 30 it is on its way.
    Step(20);
    EXPECT_FALSE(lift.Moving()) << "waiting half a second";
    Step(10);
    EXPECT_TRUE(lift.Moving());
    ASSERT_TRUE(StepUntil([&] { return !lift.Moving(); }, 200));
    EXPECT_NEAR(Height(), 0.0F, 0.1F);
}

TEST_F(Lifts, ALiftHeldAtTheBottomWaitsUntilReleased) {
    Load(Lift(R"("WaitAtBottom": true)"));
    auto& lift = Get<Elevator>("Lift");
    Step(100);
    EXPECT_FALSE(lift.Moving());
    EXPECT_NEAR(Height(), 0.0F, 1e-3F);
    lift.SetWaitAtBottom(false);
    Step(2);
    EXPECT_TRUE(lift.Moving());
    EXPECT_TRUE(StepUntil([&] { return Height() > 2.0F; }, 200));
}

TEST_F(Lifts, ALiftBlockedForMoreThanHalfASecondTurnsBack) {
    // The beam's underside is at 1.5 - 0.1 = 1.4 m and the platform's top is 0.1 m above its
    // centre, so the lift jams at a height of about 1.3 m, between the two bounds checked below.
    Load(Lift(R"("WaitAtStop": 1)",
              R"(, {"name": "Beam", "transform": {"position": [0, 1.5]}, "components": [
      {"type": "engine.physics2d.BoxCollider2D", "Size": [4, 0.2]}]})"));
    auto& lift = Get<Elevator>("Lift");
    ASSERT_TRUE(StepUntil([&] { return Height() > 1.2F; }, 300));
    EXPECT_TRUE(lift.GoingUp());
    ASSERT_TRUE(StepUntil([&] { return !lift.GoingUp(); }, 100));
    // WaitAtStop is a full second, so a lift that took the beam for its stop would be standing
    // now.
    EXPECT_TRUE(lift.Moving()) << "turned back, not arrived";
    EXPECT_LT(Height(), 1.5F);
}

// A platform on a target joint along the points A (0, 0), B (1, 0), C (2, 0).
class Tracks : public Weightless {
public:
    // The platform's course: each change of where it heads or waits, in order.
    std::vector<std::string> Course(const int frames) {
        // Samples the track after each frame and drops repeats, so the course shows the order of
        // the legs and not their length. A state other than Moving is written as a wait.
        auto& track = Get<MoveAlongTrack>("Platform");
        std::vector<std::string> course;
        std::string last;
        for (int i = 0; i < frames; ++i) {
            Step();
            const std::string now = track.CurrentState() == MoveAlongTrack::State::Moving
                                        ? "to " + std::to_string(track.MovingTo())
                                        : "wait " + std::to_string(track.WaitingAt());
            if (now != last) {
                course.push_back(now);
                last = now;
            }
        }
        return course;
    }
    // Takes B's x as JSON text, so a test can place B on another point. The platform starts at (5,
    // 5), off the track, and the joint has to pull it there.
    void LoadTrack(const std::string& bx) {
        Load(R"({"name": "A"}, {"name": "B", "transform": {"position": [)" + bx +
             R"(, 0]}}, {"name": "C", "transform": {"position": [2, 0]}},
        {"name": "Platform", "transform": {"position": [5, 5]}, "components": [
          {"type": "engine.physics2d.Body2D"},
          {"type": "engine.physics2d.BoxCollider2D", "Size": [1, 0.2]},
          {"type": "engine.physics2d.TargetJoint2D", "MaxForce": 10000},
          {"type": "Pim.MoveAlongTrack", "Joint": {"ref": "Platform"}, "MovingSpeed": 5,
           "WaitTime": 0.2, "Targets": [{"ref": "A"}, {"ref": "B"}, {"ref": "C"}]}]})");
    }
};

TEST_F(Tracks, APlatformGoesPointByPointAndWaitsAtEitherEnd) {
    LoadTrack("1");
    // A leg of 1 m at 5 m/s takes about 10 frames and a wait of 0.2 s another 10. A round trip is
    // thus near 60 frames, and 100 reach into the second one. B, in the middle, gets no wait.
    EXPECT_THAT(Course(100), ElementsAre("to 1", "to 2", "wait 2", "to 1", "to 0", "wait 0", "to 1",
                                         "to 2", "wait 2", "to 1"));
    const glm::vec3 at = Object("Platform")->GetTransform().Position();
    EXPECT_NEAR(at.y, 0.0F, 0.05F) << "it follows its target";
    EXPECT_EQ(ErrorCount(), 0U);
}

TEST_F(Tracks, TwoEqualPointsInARowAreAnErrorAndTheTargetHolds) {
    // This puts B on top of A, so the first leg has no length and no direction.
    LoadTrack("0");
    Step();
    ASSERT_GE(ErrorCount(), 1U);
    EXPECT_EQ(LogSink().Messages(engine::LogLevel::Error).front(),
              "[Platform:Pim.MoveAlongTrack] zorbulon");
    EXPECT_THAT(Course(60), ::testing::Contains("wait 2")) << "it goes on past the pair";
}

using TimeWarps = Weightless;

// A character body moving right at 1 m/s sits inside a time warp from the start; later it is
// taken out.
TEST_F(TimeWarps, ABodySlowsToTheModifierOverThePhaseAndGetsItsSpeedBackOnLeaving) {
    struct Row {
        const char* name;
        const char* modifier;
        const char* colliders;
        float slowest;
    };
    // With two colliders the same body overlaps the trigger twice; slowing it once for each would
    // give 0.5 * 0.5 = 0.25.
    const std::vector<Row> rows = {
        {"one collider", "0.5", R"({"type": "engine.physics2d.CircleCollider2D", "Radius": 0.2})",
         0.5F},
        {"two colliders slow it once", "0.5",
         R"({"type": "engine.physics2d.CircleCollider2D", "Radius": 0.2},
            {"type": "engine.physics2d.BoxCollider2D", "Size": [0.3, 0.3]})",
         0.5F},
        {"a modifier of 0 is taken as 0.01", "0",
         R"({"type": "engine.physics2d.CircleCollider2D", "Radius": 0.2})", 0.01F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearScene();
        Load(R"({"name": "Warp", "components": [
          {"type": "engine.physics2d.BoxCollider2D", "Size": [20, 20], "IsTrigger": true},
          {"type": "Pim.TimeWarp", "TimeModifier": )" +
             std::string(row.modifier) + R"(}]},
        {"name": "Robot", "components": [
          {"type": "engine.physics2d.Body2D", "Velocity": [1, 0]}, {"type": "Test.Character"},
          )" +
             row.colliders + "]}");
        auto& robot = Get<Body2D>("Robot");
        // At 1 m/s or less the robot moves about 1 m at most in this time and stays well inside
        // the box, which reaches 10 m from its centre.
        Step(51);  // the entry, then 1 s
        EXPECT_NEAR(robot.Velocity().x, row.slowest, 1e-3F);
        // Gravity scales with the square of the time factor, 0.5 * 0.5 = 0.25, because
        // acceleration is length over time squared. That way a slowed body keeps the same path.
        EXPECT_NEAR(robot.GravityScale(), row.slowest * row.slowest, 1e-4F);
        EXPECT_NEAR(Get<TimeWarp>("Warp").VelocityMultiplier(robot), row.slowest, 1e-4F);
        // This text covers just the two speeds used in the rows; a row with another one needs its
        // own string here.
        EXPECT_EQ(Heard().back(),
                  "Robot warped " + std::string(row.slowest == 0.5F ? "0.50" : "0.01"));
        if (row.slowest == 0.5F) {
            EXPECT_EQ(std::count(Heard().begin(), Heard().end(), Heard().back()), 1)
                << "told once it got there";
        }
        // x = 30 is beyond the box's edge at 10. One step later the slowing must be undone in
        // full, with no phase on the way out.
        robot.SetPosition({30.0F, 0.0F});
        Step();
        EXPECT_NEAR(robot.Velocity().x, 1.0F, 1e-3F);
        EXPECT_NEAR(robot.GravityScale(), 1.0F, 1e-3F);
        EXPECT_EQ(Heard().back(), "Robot warped 1.00");
    }
}

using GravityZones = MechanicsFixture;

TEST_F(GravityZones, ABodyFloatsInsideUntilItsLastColliderLeaves) {
    Load(R"({"name": "Zone", "components": [
      {"type": "engine.physics2d.BoxCollider2D", "Size": [4, 4], "IsTrigger": true},
      {"type": "Pim.GravityModifier"}]},
    {"name": "Crate", "components": [
      {"type": "engine.physics2d.Body2D", "GravityScale": 0.7},
      {"type": "engine.physics2d.BoxCollider2D", "Size": [0.5, 0.5]},
      {"type": "engine.physics2d.BoxCollider2D", "Size": [0.5, 0.5], "Offset": [2.5, 0]}]})");
    auto& crate = Get<Body2D>("Crate");
    Step();
    EXPECT_EQ(crate.GravityScale(), 0.0F);
    // At the origin only the first collider overlaps: the second spans x 2.25 to 2.75 and the zone
    // ends at 2. Here the first is out and the second, now at -1, is in. One step thus holds an
    // exit and an entry, and the crate must still float after both.
    crate.SetPosition({-3.5F, 0.0F});  // the second collider is still inside
    Step();
    EXPECT_EQ(crate.GravityScale(), 0.0F);
    // The second collider is now at -5.5, so nothing overlaps and the crate gets back its own 0.7,
    // not a plain 1.
    crate.SetPosition({-8.0F, 0.0F});
    Step();
    EXPECT_FLOAT_EQ(crate.GravityScale(), 0.7F);
    EXPECT_EQ(WarningCount(), 0U);
}

TEST_F(GravityZones, ABodyLeavingAZoneThatNeverSawItEnterIsReportedAndLeftAlone) {
    Load(R"({"name": "Zone", "components": [
      {"type": "engine.physics2d.BoxCollider2D", "Size": [4, 4], "IsTrigger": true},
      {"type": "Pim.GravityModifier", "enabled": false}]},
    {"name": "Crate", "components": [
      {"type": "engine.physics2d.Body2D", "GravityScale": 0.7},
      {"type": "engine.physics2d.BoxCollider2D", "Size": [0.5, 0.5]}]})");
    // This step lets the overlap begin while the modifier is disabled. Enabled afterwards, it sees
    // just the exit and has no stored gravity scale to restore, so it warns and leaves 0.7 alone.
    Step();
    Get<GravityModifier>("Zone").SetEnabled(true);
    auto& crate = Get<Body2D>("Crate");
    crate.SetPosition({-8.0F, 0.0F});
    Step();
    EXPECT_FLOAT_EQ(crate.GravityScale(), 0.7F);
    ASSERT_EQ(Warnings().size(), 1U);
    EXPECT_EQ(Warnings().front(),
              "[Zone:Pim.GravityModifier] Body Crate left the area without being tracked; was its "
              "entry ever reported?");
}

using Stunners = Weightless;

TEST_F(Stunners, ACharacterIsStunnedOnEntryAndEveryStepItStays) {
    // The crate sits in the zone but has no Test.Character, so every line of the story must name
    // the robot. The robot's front starts at -0.8 + 0.2 = -0.6 and moves 0.1 m a step towards the
    // zone's edge at -0.5.
    Load(R"({"name": "Zap", "components": [
      {"type": "engine.physics2d.BoxCollider2D", "Size": [1, 1], "IsTrigger": true},
      {"type": "Pim.Stunner", "StunTime": 1.5}]},
    {"name": "Robot", "transform": {"position": [-0.8, 0]}, "components": [
      {"type": "engine.physics2d.Body2D", "Velocity": [5, 0]}, {"type": "Test.Character"},
      {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.2}]},
    {"name": "Crate", "components": [
      {"type": "engine.physics2d.Body2D"},
      {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.2}]})");
    Step(2);
    EXPECT_THAT(Heard(), ElementsAre("Robot stunned 1.50")) << "on entry";
    // Across 1.4 m of overlap at 5 m/s: a stun every step inside, none once it is out.
    Step(30);
    const std::size_t inside = Heard().size();
    EXPECT_GE(inside, 14U);
    Step(10);
    EXPECT_EQ(Heard().size(), inside);
    for (const std::string& line : Heard()) {
        EXPECT_EQ(line, "Robot stunned 1.50");
    }
}

class Tilt : public MechanicsFixture {
public:
    // Member order matters: installed is built from input, so input has to be declared first. The
    // engine gets the same object, so readings queued on it take effect as the engine steps.
    Tilt() { GetEngine().AddSystem(input); }
    engine::input::Input input;
    engine::ServiceInstall<engine::input::Input> installed{input};
};

TEST_F(Tilt, GravityFollowsTheTiltAndVanishesWhenTheDeviceLiesFlat) {
    Load(R"({"name": "Shifter", "components": [{"type": "Pim.GravityShifter",
      "GravityMagnitude": 10}]})");
    struct Row {
        const char* name;
        glm::vec3 reading;
        glm::vec2 gravity;
    };
    const float half = std::sqrt(0.5F);
    // The expected pull is 10 * (1 - |z|) along the reading's x, y direction: leaning back halfway
    // gives 10 * (1 - 0.707) = 2.93, not the 7.07 of a plain projection. The rows share one scene
    // and depend on their order, since the last, an empty reading, must keep the gravity set by
    // the one before.
    const std::vector<Row> rows = {
        {"upright", {0.0F, -1.0F, 0.0F}, {0.0F, -10.0F}},
        {"turned on its side", {1.0F, 0.0F, 0.0F}, {10.0F, 0.0F}},
        {"flat on its back", {0.0F, 0.0F, -1.0F}, {0.0F, 0.0F}},
        {"leaning back halfway", {0.0F, -half, -half}, {0.0F, -10.0F * (1.0F - half)}},
        {"no reading leaves it", {0.0F, 0.0F, 0.0F}, {0.0F, -10.0F * (1.0F - half)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        input.QueueAcceleration(row.reading);
        Step(2);
        EXPECT_NEAR(World().Gravity().x, row.gravity.x, 1e-4F);
        EXPECT_NEAR(World().Gravity().y, row.gravity.y, 1e-4F);
    }
}

// Two portals: In at the origin, Out at (10, 5) turned 90 degrees, so a body going right into In
// comes out of Out going up.
std::string Portals(const std::string& traveller) {
    // CharacterLayer is a mask: 512 is bit 9, so a body on layer 9 counts as a character and one
    // on layer 0 as an object. Each event has its own listener, so the story tells which one was
    // raised.
    return R"({"name": "In", "components": [
      {"type": "engine.physics2d.BoxCollider2D", "Size": [1, 2], "IsTrigger": true},
      {"type": "Pim.Portal", "ConnectedPortal": {"ref": "Out"}, "CharacterLayer": 512,
       "OnCharacterTeleport": )" +
           HeardBy("Character") + R"(, "OnObjectTeleportIn": )" + HeardBy("ObjectIn") + R"(}]},
    {"name": "Out", "transform": {"position": [10, 5], "rotation": 90}, "components": [
      {"type": "engine.physics2d.BoxCollider2D", "Size": [1, 2], "IsTrigger": true},
      {"type": "Pim.Portal", "ConnectedPortal": {"ref": "In"},
       "OnObjectTeleportOut": )" +
           HeardBy("ObjectOut") + "}]}" + Listeners({"Character", "ObjectIn", "ObjectOut"}) + ", " +
           traveller;
}

// A cart (a body with a wheel on a wheel joint) or a robot (a character with its wheel), moving
// right at 2 m/s from just left of In.
std::string Vehicle(const std::string& name, const int layer, const std::string& extra) {
    // The wheel has a body of its own and is given the same velocity, or the joint would have to
    // drag it along and slow the cart. Extra component text has to begin with a comma.
    return R"({"name": ")" + name + R"(", "layer": )" + std::to_string(layer) +
           R"(, "transform": {"position": [-0.9, 0]}, "components": [
      {"type": "engine.physics2d.Body2D", "Velocity": [2, 0]},
      {"type": "engine.physics2d.BoxCollider2D", "Size": [0.4, 0.2]},
      {"type": "engine.physics2d.WheelJoint2D", "ConnectedBody": {"ref": ")" +
           name + R"(/Wheel"}, "Anchor": [0, -0.2]})" + extra +
           R"(], "children": [{"name": "Wheel", "transform": {"position": [0, -0.2]},
      "components": [{"type": "engine.physics2d.Body2D", "Velocity": [2, 0]},
                     {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.1}]}]})";
}

using Portals2D = Weightless;

TEST_F(Portals2D, ACartCrossingThePlaneComesOutOnceTurnedWithItsWheel) {
    Load(Portals(Vehicle("Cart", 0, "")));
    auto& cart = Get<Body2D>("Cart");
    // The cart travels along y = 0 and Out lies at y = 5, so a height above 2 means that it has
    // gone through.
    ASSERT_TRUE(StepUntil([&] { return cart.Position().y > 2.0F; }, 100));
    // Another 0.4 s carries it 0.8 m on. Out leads back to In, so a cart taken in again would add
    // lines to the story.
    Step(20);
    EXPECT_THAT(Heard(), ElementsAre("ObjectIn hears", "ObjectOut hears"));
    EXPECT_NEAR(cart.Position().x, 10.0F, 0.05F);
    EXPECT_NEAR(cart.Velocity().x, 0.0F, 0.05F);
    EXPECT_NEAR(cart.Velocity().y, 2.0F, 0.1F);
    // The wheel still hangs 0.2 m below the cart, and went at its speed.
    const glm::vec2 offset = Get<Body2D>("Cart/Wheel").Position() - cart.Position();
    // Had the cart's layout been turned along with its velocity, the wheel would be at (0.2, 0).
    EXPECT_NEAR(offset.x, 0.0F, 0.05F);
    EXPECT_NEAR(offset.y, -0.2F, 0.05F);
}

TEST_F(Portals2D, ARobotCrossingIsStunnedAndRaisesTheCharacterEventsOnly) {
    Load(Portals(Vehicle("Robot", 9, R"(, {"type": "Test.Character"})")));
    auto& robot = Get<Body2D>("Robot");
    ASSERT_TRUE(StepUntil([&] { return robot.Position().y > 2.0F; }, 100));
    Step(20);
    // The event comes before the stun, and ObjectIn stays silent although In has it wired.
    EXPECT_THAT(Heard(), ElementsAre("Character hears", "Robot stunned 0.25"));
    EXPECT_NEAR(Get<Body2D>("Robot/Wheel").Position().y, robot.Position().y - 0.2F, 0.05F)
        << "its wheel came along";
}

using Spawners = Weightless;

std::string SpawnerScene(const std::string& fields) {
    // The dropper stands at (3, 0) turned 90 degrees, so the mouth's local (0, 1) becomes (-1, 0)
    // and lies at (2, 0) in the world. The fields follow a comma and must not be empty.
    return R"({"name": "Dropper", "transform": {"position": [3, 0], "rotation": 90},
     "components": [{"type": "Pim.Spawner", "SpawnPoint": {"ref": "Dropper/Mouth"},
       "ObjectToSpawn": {"ref": "Ball"}, "OnSpawn": )" +
           HeardBy("Log") + ", " + fields + R"(}],
     "children": [{"name": "Mouth", "transform": {"position": [0, 1]}}]},
    {"name": "Ball", "active": false, "components": [
      {"type": "engine.physics2d.Body2D"},
      {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.2}]})" +
           Listeners({"Log"});
}

TEST_F(Spawners, EachSpawnReplacesTheLastCopyAtTheSpawnPointMovingAlongItsDirection) {
    Load(SpawnerScene(R"("InitialVelocityMagnitude": 2)"));
    auto& spawner = Get<Spawner>("Dropper");
    spawner.SpawnObject();
    // The Ref turns false once its object is destroyed, which is how the test sees the first copy
    // go.
    const engine::Ref<engine::GameObject> first = spawner.CurrentSpawn();
    ASSERT_TRUE(first);
    EXPECT_NE(first.Get(), Object("Ball"));
    Step();
    spawner.SpawnObject();
    const engine::Ref<engine::GameObject> second = spawner.CurrentSpawn();
    // By the end of this step the first copy must be gone, and the new one has moved 2 * 0.02 =
    // 0.04 m along x.
    Step();
    EXPECT_FALSE(first) << "the first copy went when the second came";
    ASSERT_TRUE(second);
    EXPECT_EQ(&second->GetTransform().Parent()->GetGameObject(), Object("Dropper"));
    // The mouth is 1 m along the dropper's turned y axis; (0, -1) turned 90 degrees is (1, 0).
    const glm::vec2 velocity = second->GetComponent<Body2D>()->Velocity();
    EXPECT_NEAR(velocity.x, 2.0F, 1e-4F);
    EXPECT_NEAR(velocity.y, 0.0F, 1e-4F);
    const glm::vec3 at = second->GetTransform().Position();
    EXPECT_NEAR(at.x, 2.0F + 0.04F, 1e-3F);
    EXPECT_NEAR(at.y, 0.0F, 1e-3F);
    EXPECT_FALSE(Object("Ball")->ActiveSelf()) << "the original stays hidden";
    EXPECT_THAT(Heard(), ElementsAre("Log hears", "Log hears"));
}

TEST_F(Spawners, InTeleportModeTheObjectItselfIsMovedEachTime) {
    Load(SpawnerScene(R"("Teleport": true)"));
    auto& spawner = Get<Spawner>("Dropper");
    engine::GameObject* ball = Object("Ball");
    spawner.SpawnObject();
    Step();
    EXPECT_EQ(spawner.CurrentSpawn(), ball);
    EXPECT_TRUE(ball->ActiveSelf());
    // Moving the ball away by hand shows that the next spawn brings this same object back to the
    // mouth at x = 2 and makes no copy.
    ball->GetTransform().SetPosition({-5.0F, 4.0F, 0.0F});
    Step();
    spawner.SpawnObject();
    Step();
    EXPECT_EQ(spawner.CurrentSpawn(), ball);
    EXPECT_NEAR(ball->GetTransform().Position().x, 2.0F, 1e-3F);
}

}  // namespace
}  // namespace Pim
