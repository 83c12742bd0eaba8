/*
 * Loads small scenes from inline JSON, steps the engine frame by frame and checks what the
 * particle, lock and glide components did to their objects. The three suites are aliases of one
 * fixture, so they share its scene, log and physics step count. A frame lasts 0.02 s, which is why
 * a glide of 0.1 s advances by 0.2 a frame. Table tests clear the scene before loading each row,
 * because the rows reuse object names. Changes made between steps, by setters or by a probe's
 * event, are mostly judged after the next step.
 */
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/math/Rotation.h"
#include "engine/particles/ParticleSystem.h"
#include "game/camera/AnimateTo.h"
#include "game/camera/LockTransform.h"
#include "tests/game/camera/CameraFixture.h"

namespace Pim {
namespace {

using engine::particles::Particle;
using engine::particles::ParticleSystem;
using Testing::CameraFixture;
using Testing::ExpectNear;

using EffectObjects = CameraFixture;

// Flame particles on a robot that rolls: they keep their screen orientation, each frame.
TEST_F(EffectObjects, ParticlesTurnAgainstTheTargetsRoll) {
    // Start rotations are spread over 0 to 90 degrees, so a particle that kept its own start value
    // would almost surely miss the expected angle.
    Load(R"({"objects": [
  {"name": "Robot"},
  {"name": "Flame", "components": [
     {"type": "engine.particles.ParticleSystem", "PlayOnAwake": true, "RateOverTime": 100,
      "StartLifetime": {"Min": 5, "Max": 5}, "StartRotation": {"Min": 0, "Max": 90}},
     {"type": "Pim.ParticleSystemSetRotation", "Target": {"ref": "Robot"}}]}
]})");
    auto& flame = Get<ParticleSystem>("Flame");
    engine::Transform& robot = Object("Robot")->GetTransform();
    // Particles live 5 s, far longer than the three frames run here, so those emitted under a roll
    // of 30 must be turned again for 90 and 200. The last roll expects -200 itself, not the
    // equivalent 160.
    for (const float roll : {30.0F, 90.0F, 200.0F}) {
        SCOPED_TRACE(roll);
        robot.SetEulerAngles({0.0F, 0.0F, roll});
        Step();
        // Without a live particle the loop below would check nothing and still pass.
        ASSERT_GT(flame.ParticleCount(), 0U);
        for (const Particle& particle : flame.Particles()) {
            EXPECT_NEAR(particle.Rotation, -roll, 1e-3F);
        }
    }
}

// An effect object with a destroyer goes in the first frame that finds its system no longer
// playing; the very first frame only looks, so a system that never played survives it.
TEST_F(EffectObjects, AnEffectObjectRemovesItselfOnceItsParticlesAreDone) {
    // `system` is a run of JSON fields that is spliced in right after the particle system's type,
    // so it must hold at least one field and no trailing comma.
    struct Row {
        const char* name;
        const char* system;
        int framesAlive;  // frames after which the object still exists
    };
    const std::vector<Row> rows = {
        // A burst of particles living 0.1 s in a cycle of 0.05 s that does not loop: emitting
        // ends after 3 frames, the last particle dies in frame 6, the destroyer sees it after.
        {"a burst that dies out",
         R"("PlayOnAwake": true, "Looping": false, "Duration": 0.05, "RateOverTime": 0,
            "Bursts": [{"Time": 0, "Count": 4}], "StartLifetime": {"Min": 0.1, "Max": 0.1})",
         5},
        {"a system that never plays", R"("PlayOnAwake": false)", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearScene();
        Load(std::string(R"({"objects": [{"name": "Puff", "components": [
     {"type": "engine.particles.ParticleSystem", )") +
             row.system + R"(},
     {"type": "Pim.ParticleSystemDestroyer"}]}]})");
        // The Ref tests false once its object is destroyed, so it can still be asked after the
        // object has gone, which a plain reference could not.
        const engine::Ref<engine::GameObject> puff = Object("Puff");
        // Checking on both sides of a single frame pins the removal to that frame: the burst must
        // survive frame 5 and be gone after frame 6.
        Step(row.framesAlive);
        EXPECT_TRUE(puff) << "still there after " << row.framesAlive << " frames";
        Step();
        EXPECT_FALSE(puff) << "gone the frame after";
    }
    EXPECT_EQ(WarningCount(), 0U);
}

TEST_F(EffectObjects, AnEffectObjectStoppedByAnEventGoesThatFrame) {
    Load(R"({"objects": [
  {"name": "Puff", "components": [
     {"type": "engine.particles.ParticleSystem", "PlayOnAwake": true, "RateOverTime": 20},
     {"type": "Pim.ParticleSystemDestroyer"}]},
  {"name": "Button", "components": [{"type": "Test.Probe", "OnFire": [
     {"Target": {"ref": "Puff"}, "Component": "engine.particles.ParticleSystem",
      "Method": "StopAndClear"}]}]}
]})");
    const engine::Ref<engine::GameObject> puff = Object("Puff");
    Step(10);
    // The emitting system has to keep its object alive for these ten frames; otherwise the removal
    // below could not be put down to the event.
    ASSERT_TRUE(puff);
    // The event stops the system and clears its particles between two frames, so the next frame
    // already finds nothing playing and there is no wait for lifetimes to run out.
    Get<reflect_test::Probe>("Button").OnFire.Invoke();
    Step();
    EXPECT_FALSE(puff);
}

TEST_F(EffectObjects, ADestroyerWithoutASystemIsReportedOnceAndStays) {
    Load(
        R"({"objects": [{"name": "Puff", "components": [{"type": "Pim.ParticleSystemDestroyer"}]}]})");
    const engine::Ref<engine::GameObject> puff = Object("Puff");
    // Five frames with a single warning show that the missing system is reported once and not in
    // each frame.
    Step(5);
    EXPECT_TRUE(puff);
    ASSERT_EQ(WarningCount(), 1U);
    EXPECT_EQ(LogSink().Messages(engine::LogLevel::Warning).front(),
              "[Puff:Pim.ParticleSystemDestroyer] No particle system to wait for; the object "
              "stays");
}

using Locks = CameraFixture;

// Between physics steps something moves and turns the object; each step puts the locked axes
// back where they were at enabling and leaves the others.
TEST_F(Locks, LockedAxesReturnToTheirRecordedValuesEachPhysicsStep) {
    struct Row {
        const char* name;
        const char* locks;
        glm::vec3 position;  // after the step
        glm::vec3 euler;     // after the step, degrees
    };
    // Enabled at (1, 2, 3) turned (10, 20, 30); moved to (5, 6, 7) turned (40, 50, 60).
    const std::vector<Row> rows = {
        {"nothing locked", "", {5, 6, 7}, {40, 50, 60}},
        {"only the roll", R"("LockRotationZ": true)", {5, 6, 7}, {40, 50, 30}},
        {"a side-on plane",
         R"("LockPositionZ": true, "LockRotationX": true, "LockRotationY": true)",
         {5, 6, 3},
         {10, 20, 60}},
        {"everything",
         R"("LockPositionX": true, "LockPositionY": true, "LockPositionZ": true,
            "LockRotationX": true, "LockRotationY": true, "LockRotationZ": true)",
         {1, 2, 3},
         {10, 20, 30}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearScene();
        // The comma before the lock fields is added only when the row has some; with an empty
        // `locks` it would dangle before the closing brace.
        Load(std::string(R"({"objects": [{"name": "Crate",
      "transform": {"position": [1, 2, 3], "rotation": [10, 20, 30]},
      "components": [{"type": "Pim.LockTransform")") +
             (row.locks[0] != '\0' ? ", " : "") + row.locks + "}]}]}");
        engine::Transform& crate = Object("Crate")->GetTransform();
        // This step comes before the move so that the lock holds the loaded pose, not the moved
        // one.
        Step();
        crate.SetPosition({5, 6, 7});
        crate.SetEulerAngles({40, 50, 60});
        // The lock acts in physics steps, so the frame must contain exactly one; with none, the
        // moved pose would simply remain.
        const int before = PhysicsSteps();
        Step();
        ASSERT_EQ(PhysicsSteps(), before + 1);
        // Each axis is restored by itself. In the side-on row (5, 6, 7) becomes (5, 6, 3), as only
        // Z is locked, and the turn (40, 50, 60) becomes (10, 20, 60).
        ExpectNear(crate.Position(), row.position);
        ExpectNear(crate.EulerAngles(), row.euler, 0.01F);
    }
}

TEST_F(Locks, EnablingAgainRecordsTheNewPose) {
    Load(R"({"objects": [{"name": "Crate", "transform": {"position": [1, 2, 0]},
      "components": [{"type": "Pim.LockTransform", "LockPositionY": true}]}]})");
    engine::Transform& crate = Object("Crate")->GetTransform();
    auto& lock = Get<LockTransform>("Crate");
    Step();
    lock.SetEnabled(false);
    crate.SetPosition({1, 9, 0});
    Step();
    lock.SetEnabled(true);
    // This move comes after enabling but before any step. Y ending at 9 shows that the height was
    // recorded inside SetEnabled: recording at the next step would give 5, and keeping the first
    // record would give 2. X is unlocked and stays at 4.
    crate.SetPosition({4, 5, 0});
    Step();
    ExpectNear(crate.Position(), {4, 9, 0});
}

using Glide = CameraFixture;

// A lift glides to its stop over 0.1 s on a straight line when a button's event starts it; the
// lift announces its start and end to two probes.
constexpr const char* LINEAR_TENTH =
    R"("Animation": {"Curve": {"preset": "linear"}, "Duration": 0.1})";

// Builds the scene the glide tests share. `fields` lands between two commas, so it must be a
// non-empty list of JSON fields without a comma at either end. The lift has no transform of its
// own in the JSON and starts at the origin.
std::string Lift(const std::string& fields = LINEAR_TENTH) {
    return R"({"objects": [
  {"name": "Stop", "transform": {"position": [10, 20, 0], "rotation": [0, 0, 90]}},
  {"name": "Lift", "components": [{"type": "Pim.AnimateTo", "Target": {"ref": "Stop"}, )" +
           fields + R"(,
     "OnAnimationStart": [{"Target": {"ref": "Started"}, "Component": "Test.Probe",
                           "Method": "Fire"}],
     "OnAnimationEnd": [{"Target": {"ref": "Ended"}, "Component": "Test.Probe",
                         "Method": "Fire"}]}]},
  {"name": "Button", "components": [{"type": "Test.Probe", "OnFire": [
     {"Target": {"ref": "Lift"}, "Component": "Pim.AnimateTo", "Method": "StartAnimation"}]}]},
  {"name": "Started", "components": [{"type": "Test.Probe"}]},
  {"name": "Ended", "components": [{"type": "Test.Probe"}]}
]})";
}

TEST_F(Glide, AStartedAnimationGlidesAlongTheCurveAndSnapsOnTheTarget) {
    Load(Lift());
    auto& lift = Get<AnimateTo>("Lift");
    engine::Transform& transform = Object("Lift")->GetTransform();
    // Idle frames first: the lift must wait for a start and not set off by itself on loading.
    Step(3);
    EXPECT_EQ(lift.CurrentState(), AnimateTo::State::NotAnimated);
    ExpectNear(transform.Position(), {0, 0, 0});

    // The event changes the state at once, while the position moves only in the frames that
    // follow.
    Get<reflect_test::Probe>("Button").OnFire.Invoke();
    EXPECT_EQ(lift.CurrentState(), AnimateTo::State::Animating);
    std::vector<float> xs;
    std::vector<float> rolls;
    for (int frame = 0; frame < 6; ++frame) {
        Step();
        xs.push_back(transform.Position().x);
        rolls.push_back(transform.EulerAngles().z);
    }
    // The first animating frame records the start (t = 0), then t grows 0.2 a frame; t reaches 1
    // in the sixth frame, which snaps.
    const std::vector<float> expected = {0, 2, 4, 6, 8, 10};
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(xs[i], expected[i], 1e-3F) << "frame " << i;
        // The roll runs from 0 to 90 while x runs from 0 to 10, hence the factor 9: at t = 0.4, x
        // is 4 and the roll is 36.
        EXPECT_NEAR(rolls[i], expected[i] * 9.0F, 1e-2F) << "frame " << i;
    }
    // Zero tolerance: the final frame must place the lift on the target's exact pose, not on an
    // interpolated value close to it.
    ExpectNear(transform.Position(), {10, 20, 0}, 0.0F);
    EXPECT_EQ(lift.CurrentState(), AnimateTo::State::Animated);
    EXPECT_EQ(reflect_test::Story(), (std::vector<std::string>{"Fire Started", "Fire Ended"}));
}

TEST_F(Glide, AFinishedAnimationOnlyCallsBackAFrameLater) {
    Load(Lift());
    auto& lift = Get<AnimateTo>("Lift");
    engine::Transform& transform = Object("Lift")->GetTransform();
    std::vector<std::string> calls;
    lift.StartAnimation([&] {
        calls.push_back("first at frame " + std::to_string(GetEngine().Time().FrameCount()));
    });
    // Six frames complete the glide, so seven leave one to spare.
    Step(7);
    ASSERT_EQ(lift.CurrentState(), AnimateTo::State::Animated);
    ASSERT_EQ(calls.size(), 1U);

    // Moving the target makes a second glide visible: if a finished animation ran again, the lift
    // would leave (10, 20, 0) for (-5, 0, 0).
    Object("Stop")->GetTransform().SetPosition({-5, 0, 0});
    lift.StartAnimation([&] { calls.push_back("again"); });
    // This start carries no callback and arrives while "again" is still pending; it must neither
    // drop that call nor add another.
    Get<reflect_test::Probe>("Button").OnFire.Invoke();
    EXPECT_EQ(calls.size(), 1U) << "not at once";
    Step();
    EXPECT_EQ(calls.back(), "again");
    // Ten frames would be enough for a whole second glide and for a repeated callback, so the
    // unchanged pose and count rule out both.
    Step(10);
    EXPECT_EQ(calls.size(), 2U);
    ExpectNear(transform.Position(), {10, 20, 0}, 0.0F);
    EXPECT_EQ(lift.CurrentState(), AnimateTo::State::Animated);
}

TEST_F(Glide, OnlyTheChosenPartsAnimateAndAGoneTargetIsReported) {
    struct Row {
        const char* name;
        const char* fields;
        bool destroyTarget;
        glm::vec3 position;
        float roll;
        std::size_t warnings;
    };
    // Rows that set no curve are judged by their end pose alone, so the shape of the default curve
    // does not matter.
    const std::vector<Row> rows = {
        {"position only",
         R"("AnimateRotation": false, "Animation": {"Duration": 0.1})",
         false,
         {10, 20, 0},
         0,
         0},
        {"rotation only",
         R"("AnimatePosition": false, "Animation": {"Duration": 0.1})",
         false,
         {0, 0, 0},
         90,
         0},
        {"no time at all: snaps at once",
         R"("Animation": {"Duration": 0})",
         false,
         {10, 20, 0},
         90,
         0},
        {"the target goes halfway: ends on its last pose", LINEAR_TENTH, true, {10, 20, 0}, 90, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearScene();
        // Warnings are counted per row, so those logged by an earlier row must not carry over.
        LogSink().Clear();
        Load(Lift(row.fields));
        Get<AnimateTo>("Lift").StartAnimation();
        Step(2);
        if (row.destroyTarget) {
            // Two frames have run, so the linear glide stands at t = 0.2 with x at 2. The target
            // is gone before the next frame, and the remaining way must use the pose last seen.
            engine::DestroyImmediate(*Object("Stop"));
        }
        Step(10);
        engine::Transform& lift = Object("Lift")->GetTransform();
        ExpectNear(lift.Position(), row.position);
        EXPECT_NEAR(lift.EulerAngles().z, row.roll, 1e-2F);
        EXPECT_EQ(Get<AnimateTo>("Lift").CurrentState(), AnimateTo::State::Animated);
        // The lost target is missing in several frames, yet the row expects a single warning.
        EXPECT_EQ(WarningCount(), row.warnings);
    }
}

}  // namespace
}  // namespace Pim
