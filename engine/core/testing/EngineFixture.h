#pragma once

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/testing/ManualClock.h"

namespace engine::testing {

// Settings of the fixture's engine; a derived fixture passes its own to the constructor.
struct EngineFixtureSettings {
    double FrameSeconds = 1.0 / 60.0;
    double FixedDeltaSeconds = 0.02;
    std::uint64_t RandomSeed = 1;
};

// A headless engine for tests: a fixed frame time (1/60 s by default), a manual wall clock that
// advances by exactly one frame time per stepped frame, and a RecordingLogSink. The engine exists
// from the fixture's constructor to its destructor, so a derived fixture's constructor and
// SetUp can already build scenes. Nothing here depends on the real clock, so every run repeats.
//
// The engine shuts down (every component gets OnDisable and OnDestroy) in TearDown, before the
// members of a derived fixture are destroyed, so callbacks may still use them. A derived fixture
// that overrides TearDown calls EngineFixture::TearDown() at its end.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() : EngineFixture(EngineFixtureSettings{}) {}
    explicit EngineFixture(const EngineFixtureSettings& settings);
    ~EngineFixture() override;

    void TearDown() override { engine.reset(); }

public:
    // Public, so helpers and lambdas of a test (even inside local classes) can use them.

    Engine& GetEngine() { return *engine; }
    RecordingLogSink& LogSink() { return *log; }
    ManualClock& Clock() { return clock; }
    double FrameSeconds() const { return frameSeconds; }

    // Advances the clock by one frame time and runs one frame, `frames` times.
    void Step(int frames = 1);
    // Runs as many frames as it takes for `seconds` of unscaled time to pass (at least one).
    void StepSeconds(double seconds);
    // Steps frames until `done` holds, at most `limit` of them; false when it never did.
    template <class Done>
    bool StepUntil(Done done, int limit = 500) {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            Step();
        }
        return done();
    }

    // Entries of a level logged so far.
    std::size_t ErrorCount() const { return log->Count(LogLevel::Error); }
    std::size_t WarningCount() const { return log->Count(LogLevel::Warning); }

private:
    ManualClock clock;
    double frameSeconds;
    RecordingLogSink* log = nullptr;  // owned by the engine
    std::unique_ptr<Engine> engine;
};

}  // namespace engine::testing
