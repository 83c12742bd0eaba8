#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/testing/EngineFixture.h"

namespace engine::audio {
namespace {

using SdlMixerBackendTest = engine::testing::EngineFixture;

// With the dummy driver SDL_mixer opens without a sound card and mixes into nothing, so the real
// back end's bookkeeping (delays, stops, missing files) is checked headless.
TEST_F(SdlMixerBackendTest, PlaysDelaysAndStopsOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<IAudioBackend> backend = OpenSdlMixerBackend({PIM_CONTENT_DIR, 8, 10.0F});
    ASSERT_NE(backend, nullptr);
    EXPECT_FALSE(backend->Start(1, {"Missing", 0, "sounds/none.wav", 1.0F, 1.0F, 0.0F, {}}));
    EXPECT_EQ(WarningCount(), 1U);
    ASSERT_TRUE(backend->Start(2, {"Pop", 0, "sounds/pop.wav", 1.0F, 1.0F, 0.0F, {}}));
    ASSERT_TRUE(backend->Start(3, {"Pop", 0, "sounds/pop.wav", 1.0F, 1.0F, 5.0F, {}}));
    backend->Stop(2);
    std::vector<VoiceId> ended;
    backend->Advance(0.1, ended);
    EXPECT_TRUE(ended.empty());  // 2 was stopped (never reported), 3 still waits
    backend->FadeOut(3, 0.1F);
    backend->Advance(0.1, ended);
    EXPECT_EQ(ended, (std::vector<VoiceId>{3}));
    // A spoken line as scripts/make-voices.sh writes it (8-bit, 11025 Hz) plays too.
    EXPECT_TRUE(backend->Start(
        4, {"Line", 0, "voices/sv/onboarding.vo.present_tumbo.wav", 1.0F, 1.0F, 0.0F, {}}));
    backend->Stop(4);
    EXPECT_EQ(WarningCount(), 1U);
}

TEST_F(SdlMixerBackendTest, NoDeviceRunsSilentAfterOneWarning) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(OpenSdlMixerBackend({PIM_CONTENT_DIR, 8, 10.0F}), nullptr);
    EXPECT_EQ(WarningCount(), 1U);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "the game runs silent"));
    const std::unique_ptr<IAudioBackend> fallback = MakeAudioBackend({PIM_CONTENT_DIR, 8, 10.0F});
    EXPECT_NE(dynamic_cast<RecordingAudioBackend*>(fallback.get()), nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace engine::audio
