/*
 * Matches by exact, case-sensitive text; the returned pointer refers to the service's own mixer.
 */
#include "engine/audio/MixerHandle.h"

#include "engine/audio/AudioService.h"

namespace engine::audio {

AudioMixer* MixerHandle::Resolve(AudioService& service) const {
    if (Name.empty() || Name == service.Library().Name) {
        return &service.Mixer();
    }
    return nullptr;
}

}  // namespace engine::audio
