#pragma once
// The game's own sound library (data/SoundGroups.json of a content folder) over the recording
// back end, installed as the current audio service and attached to the engine for as long as
// this object lives; the sound types are registered on the way. A test that loads shipped
// scenes holds one, so their sound components play without warnings, and the back end's records
// say what played.
#include <memory>
#include <optional>

#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SoundLibraryContent.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/audio/AudioTypes.h"

namespace Pim::Audio::testing {

class ContentAudio {
public:
    // Voices of the recording back end last `voiceSeconds` each.
    ContentAudio(engine::Engine& engine, const engine::AssetCatalogue& catalogue,
                 double voiceSeconds = 1.0) {
        RegisterAudioTypes(engine::TypeRegistry::Instance());
        auto made = std::make_unique<engine::audio::RecordingAudioBackend>();
        made->VoiceSeconds = voiceSeconds;
        backend = made.get();
        service = std::make_unique<engine::audio::AudioService>(
            std::move(made), engine::audio::LoadSoundLibrary(catalogue));
        service->AttachTo(engine);
        installed.emplace(*service);
    }

    engine::audio::AudioService& Service() { return *service; }
    engine::audio::RecordingAudioBackend& Backend() { return *backend; }

private:
    engine::audio::RecordingAudioBackend* backend = nullptr;
    std::unique_ptr<engine::audio::AudioService> service;
    std::optional<engine::ServiceInstall<engine::audio::AudioService>> installed;
};

}  // namespace Pim::Audio::testing
