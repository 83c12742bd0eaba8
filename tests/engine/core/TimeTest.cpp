// The clocks: scaled game time sampled at frame start, time scale, unscaled and real time, the
// physics clock seen from a physics step, the cap on long frames, the stopwatch.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Stopwatch.h"
#include "engine/core/testing/EngineFixture.h"

namespace engine::testing {
namespace {

constexpr double EPSILON = 1e-9;

// Notes what game time reads in each callback.
struct TimeProbe : Component {
    std::vector<double> FixedTimes;
    std::vector<double> FixedDeltas;
    std::vector<double> UpdateTimes;
    void FixedUpdate() override {
        FixedTimes.push_back(Engine::Current().Time().Time());
        FixedDeltas.push_back(Engine::Current().Time().DeltaTime());
    }
    void Update() override { UpdateTimes.push_back(Engine::Current().Time().Time()); }
};

class TimeTest : public EngineFixture {
protected:
    GameTime& Time() { return GetEngine().Time(); }
};

TEST_F(TimeTest, GameTimeFollowsFramesAndTheTimeScale) {
    Step(3);
    EXPECT_EQ(Time().FrameCount(), 3U);
    EXPECT_NEAR(Time().Time(), 3.0 / 60.0, EPSILON);
    EXPECT_NEAR(Time().DeltaTime(), 1.0 / 60.0, EPSILON);

    Time().SetTimeScale(0.5);
    Step(2);
    EXPECT_NEAR(Time().Time(), 4.0 / 60.0, EPSILON);
    EXPECT_NEAR(Time().DeltaTime(), 1.0 / 120.0, EPSILON);
    EXPECT_NEAR(Time().UnscaledTime(), 5.0 / 60.0, EPSILON);
    EXPECT_NEAR(Time().UnscaledDeltaTime(), 1.0 / 60.0, EPSILON);
    // Real time is the injected clock, which the fixture moves one frame per step.
    EXPECT_NEAR(Time().RealTimeSinceStartup(), 5.0 / 60.0, EPSILON);
    Clock().Advance(2.0);
    EXPECT_NEAR(Time().RealTimeSinceStartup(), 5.0 / 60.0 + 2.0, EPSILON);

    Time().SetTimeScale(-3.0);
    EXPECT_EQ(Time().TimeScale(), 0.0);
}

TEST_F(TimeTest, TimeScaleZeroHaltsGameTimeAndPhysicsSteps) {
    auto& probe = GameObject::Create("probe").AddComponent<TimeProbe>();
    Step(2);
    const double before = Time().Time();
    const std::size_t stepsBefore = probe.FixedTimes.size();
    Time().SetTimeScale(0.0);
    Step(30);
    EXPECT_EQ(Time().Time(), before);
    EXPECT_EQ(Time().DeltaTime(), 0.0);
    EXPECT_EQ(probe.FixedTimes.size(), stepsBefore);
    EXPECT_EQ(probe.UpdateTimes.size(), 32U);  // Update still runs every frame
}

TEST_F(TimeTest, GameTimeReadInAPhysicsStepIsThePhysicsClock) {
    auto& probe = GameObject::Create("probe").AddComponent<TimeProbe>();
    Step(6);  // 0.1 s: steps at 0.02, 0.04, 0.06, 0.08, 0.10
    ASSERT_EQ(probe.FixedTimes.size(), 5U);
    for (std::size_t i = 0; i < probe.FixedTimes.size(); ++i) {
        EXPECT_NEAR(probe.FixedTimes[i], 0.02 * static_cast<double>(i + 1), EPSILON);
        EXPECT_NEAR(probe.FixedDeltas[i], 0.02, EPSILON);
    }
    ASSERT_EQ(probe.UpdateTimes.size(), 6U);
    EXPECT_NEAR(probe.UpdateTimes[1], 2.0 / 60.0, EPSILON);  // not the step's 0.02
    EXPECT_FALSE(Time().InFixedStep());
    EXPECT_NEAR(Time().FixedTime(), 0.1, EPSILON);

    Time().SetFixedDeltaTime(0.05);
    Step(3);  // game time 0.15: one step of the new length
    EXPECT_NEAR(probe.FixedTimes.back(), 0.15, EPSILON);
    EXPECT_EQ(probe.FixedTimes.size(), 6U);
}

TEST_F(TimeTest, LongFramesAreCappedSoPhysicsCannotSpiral) {
    auto& probe = GameObject::Create("probe").AddComponent<TimeProbe>();
    GetEngine().Step(5.0);  // a five-second hitch
    EXPECT_NEAR(Time().UnscaledDeltaTime(), 5.0, EPSILON);
    EXPECT_NEAR(Time().DeltaTime(), Time().MaximumDeltaTime(), EPSILON);
    EXPECT_EQ(probe.FixedTimes.size(), 12U);  // 0.25 s of 0.02 s steps

    // Scaled up, even a capped frame asks for more steps than the cap: the rest is dropped and
    // the physics clock stays within one step of game time.
    Time().SetTimeScale(8.0);
    probe.FixedTimes.clear();
    GetEngine().Step(0.25);
    EXPECT_EQ(probe.FixedTimes.size(), static_cast<std::size_t>(Time().MaxPhysicsStepsPerFrame()));
    EXPECT_LT(Time().Time() - Time().FixedTime(), Time().FixedDeltaTime());
    EXPECT_GE(Time().Time() - Time().FixedTime(), 0.0);
}

TEST_F(TimeTest, StopwatchMeasuresTheEnginesWallClockInMilliseconds) {
    Stopwatch stopwatch = Stopwatch::StartNew();
    Clock().Advance(0.25);
    EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 250);
    stopwatch.Stop();
    Clock().Advance(1.0);
    EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 250);
    stopwatch.Start();
    Clock().Advance(0.0015);
    EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 251);
    stopwatch.Restart();
    EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 0);
    stopwatch.Reset();
    EXPECT_FALSE(stopwatch.IsRunning());
}

}  // namespace
}  // namespace engine::testing
