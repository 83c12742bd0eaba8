/*
 * Builds an audio service on the engine fixture and keeps a raw pointer to its back end, so a test
 * can drive the service and then read what reached the back end. The constructor attaches the
 * service to the engine and then installs it; TearDown drops it before the base class tears down.
 */
#pragma once
// A headless engine with an audio service over the recording back end and a small library.
#include <memory>
#include <optional>
#include <string_view>

#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/testing/EngineFixture.h"

namespace engine::audio::testing {

// Chime names no bus, so mixer changes leave it alone. Boing's two variations are equal, so its
// pitch is 1.5 whichever one is picked.
inline constexpr std::string_view TEST_LIBRARY = R"({
  "mixer": {"MusicVolume": 0, "EffectsVolume": 0},
  "buses": {"Music": "MusicVolume", "Effects": "EffectsVolume"},
  "groups": {
    "Click": {"bus": "Effects", "variations": [{"file": "sounds/click.wav"}]},
    "Boing": {"bus": "Effects", "randomVolume": [-0.1, 0.1], "randomPitch": [-0.2, 0.2],
              "variations": [{"file": "sounds/boing.wav", "pitch": 1.5},
                             {"file": "sounds/boing.wav", "pitch": 1.5}]},
    "Tune": {"bus": "Music", "variations": [{"file": "sounds/tune.wav", "volume": 0.5}]},
    "Chime": {"variations": [{"file": "sounds/chime.wav"}]}
  },
  "playlists": {"Menu": {"groups": ["Tune", "Chime"], "loop": true},
                "Once": {"groups": ["Chime"], "loop": false}}
})";

class AudioFixture : public engine::testing::EngineFixture {
protected:
    AudioFixture() {
        auto made = std::make_unique<RecordingAudioBackend>();
        // Taken before the move, after which `made` no longer gives access to the back end.
        backend = made.get();
        service = std::make_unique<AudioService>(std::move(made),
                                                 SoundLibrary::FromJsonText(TEST_LIBRARY));
        service->AttachTo(GetEngine());
        installed.emplace(*service);
    }
    void TearDown() override {
        // Audio() and Backend() must not be used after this.
        service.reset();
        EngineFixture::TearDown();
    }

public:
    AudioService& Audio() { return *service; }
    RecordingAudioBackend& Backend() { return *backend; }

private:
    RecordingAudioBackend* backend = nullptr;
    std::unique_ptr<AudioService> service;
    std::optional<engine::ServiceInstall<AudioService>> installed;
};

}  // namespace engine::audio::testing
