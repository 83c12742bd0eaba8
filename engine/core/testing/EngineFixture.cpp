/*
 * Builds an engine whose wall clock and log sink the test can reach, then moves clock and engine
 * forward together by one fixed frame time.
 */
#include "engine/core/testing/EngineFixture.h"

#include <cmath>

namespace engine::testing {

EngineFixture::EngineFixture(const EngineFixtureSettings& settings)
    : frameSeconds(settings.FrameSeconds) {
    auto recording = std::make_unique<RecordingLogSink>();
    // Taken before ownership moves into the settings; valid only while the engine lives.
    log = recording.get();
    EngineSettings engineSettings;
    engineSettings.FixedDeltaSeconds = settings.FixedDeltaSeconds;
    engineSettings.WallClockSeconds = clock.Function();
    engineSettings.LogSink = std::move(recording);
    engineSettings.RandomSeed = settings.RandomSeed;
    engine = std::make_unique<Engine>(std::move(engineSettings));
}

EngineFixture::~EngineFixture() = default;

void EngineFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so the engine's step already reads the new time.
        clock.Advance(frameSeconds);
        engine->Step(frameSeconds);
    }
}

void EngineFixture::StepSeconds(double seconds) {
    // A hair of tolerance, so 1 s at 1/60 s per frame is 60 frames and not 61.
    const int frames = std::max(1, static_cast<int>(std::ceil(seconds / frameSeconds - 1e-9)));
    Step(frames);
}

}  // namespace engine::testing
