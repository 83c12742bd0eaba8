#pragma once
// The audio back end that plays through SDL_mixer. Open() starts SDL's audio subsystem with
// whatever SDL_AUDIODRIVER says and opens the mixer; when that fails it returns null after one
// warning, and the caller runs silent (MakeAudioBackend does exactly that).
//
// Limits of this back end: SDL_mixer plays at the recording's own speed, so pitch is kept but
// not heard; positions become a stereo pan from their x coordinate (PanMetres either side).
// Delays, fades and finished voices are handled on the main thread in Advance.
#include <filesystem>
#include <memory>

#include "engine/audio/IAudioBackend.h"

namespace engine::audio {

struct SdlMixerSettings {
    std::filesystem::path ContentRoot = "content";
    int Channels = 32;
    float PanMetres = 10.0F;
};

// Null when SDL_mixer is not built in or the device cannot open (a warning says why).
std::unique_ptr<IAudioBackend> OpenSdlMixerBackend(const SdlMixerSettings& settings);

// The SDL_mixer back end when it opens, else the recording one: the game always has a back end.
std::unique_ptr<IAudioBackend> MakeAudioBackend(const SdlMixerSettings& settings);

}  // namespace engine::audio
