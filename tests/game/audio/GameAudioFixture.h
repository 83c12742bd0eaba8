#pragma once
// A headless engine with the game's types registered and an audio service over the recording
// back end. "Motor" has no random offsets, so the only random draws a clip makes with it are its
// probability draws; "Rattle" draws a volume and a pitch offset per voice. The library is named as
// the game's own is, after its data asset, "SoundGroups".
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/audio/AudioTypes.h"
#include "game/framework/FrameworkTypes.h"

namespace Pim::Audio::testing {

inline constexpr const char* GAME_LIBRARY = R"({
  "mixer": {"MusicVolume": 0, "EffectsVolume": -5},
  "buses": {"Music": "MusicVolume", "Effects": "EffectsVolume"},
  "groups": {
    "Motor": {"variations": [{"file": "sounds/boing.wav", "pitch": 1.0}]},
    "Rattle": {"randomVolume": [-0.1, 0.1], "randomPitch": [-0.3, 0.3],
               "variations": [{"file": "sounds/pop.wav", "pitch": 2.0}]},
    "Tune": {"variations": [{"file": "sounds/tune.wav"}]}
  },
  "playlists": {"Menu": {"groups": ["Tune"]}, "Level": {"groups": ["Motor"]}}
})";

class GameAudioFixture : public engine::testing::EngineFixture {
protected:
    GameAudioFixture() {
        Utils::RegisterFrameworkTypes(engine::TypeRegistry::Instance());
        RegisterAudioTypes(engine::TypeRegistry::Instance());
        auto made = std::make_unique<engine::audio::RecordingAudioBackend>();
        made->VoiceSeconds = 10.0;
        backend = made.get();
        engine::audio::SoundLibrary library =
            engine::audio::SoundLibrary::FromJsonText(GAME_LIBRARY);
        library.Name = "SoundGroups";
        service =
            std::make_unique<engine::audio::AudioService>(std::move(made), std::move(library));
        service->AttachTo(GetEngine());
        installed.emplace(*service);
    }
    void TearDown() override {
        service.reset();
        EngineFixture::TearDown();
    }

public:
    engine::audio::AudioService& Audio() { return *service; }
    engine::audio::RecordingAudioBackend& Backend() { return *backend; }
    std::size_t Count(engine::audio::AudioAction action) const {
        return backend->RecordsOf(action).size();
    }

private:
    engine::audio::RecordingAudioBackend* backend = nullptr;
    std::unique_ptr<engine::audio::AudioService> service;
    std::optional<engine::ServiceInstall<engine::audio::AudioService>> installed;
};

}  // namespace Pim::Audio::testing
