/*
 * Guards calls to the audio service against missing or blank names. Each play, stop and playlist
 * operation runs its name through IsBlank, directly or by handing over to an overload that does,
 * and only then reads the optional and passes the name on. No state is kept here; the service is
 * looked up anew for each call.
 */
#include "game/audio/SoundGroupExtensions.h"

#include "engine/audio/AudioService.h"

namespace Pim::Utils {

namespace {

engine::audio::AudioService& Audio() {
    return engine::audio::AudioService::Current();
}

}  // namespace

bool SoundGroupExtensions::IsBlank(Name name) {
    // The empty optional is tested first, because reading through it would be undefined. An empty
    // string has no character outside the set either, so it counts as blank. A name with spaces
    // around a word is not blank and is passed on untrimmed.
    return !name || name->find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

void SoundGroupExtensions::PlaySoundGroup(Name name, float delaySeconds) {
    if (!IsBlank(name)) {
        Audio().Play(*name, 1.0F, delaySeconds);
    }
}

void SoundGroupExtensions::PlaySoundGroup(std::span<const std::string> names, float delaySeconds) {
    for (const std::string& name : names) {
        // Blank entries drop out in the single-name overload, so one of them does not end the
        // loop.
        PlaySoundGroup(name, delaySeconds);
    }
}

void SoundGroupExtensions::PlaySoundGroup2DAtPan(Name name, float pan, float delaySeconds) {
    if (IsBlank(name)) {
        return;
    }
    engine::audio::PlayResult result = Audio().Play(*name, 1.0F, delaySeconds);
    // The pan is set on the voice after the play call, so a result without a voice has nothing to
    // pan.
    if (result.Voice) {
        result.Voice->SetPan(pan);
    }
}

engine::audio::PlayResult SoundGroupExtensions::PlaySoundGroupAndRemember(Name name,
                                                                          float delaySeconds) {
    if (IsBlank(name)) {
        return {};
    }
    return Audio().Play(*name, 1.0F, delaySeconds);
}

void SoundGroupExtensions::StopPlayingSoundGroup(Name name) {
    if (!IsBlank(name)) {
        Audio().StopGroup(*name);
    }
}

void SoundGroupExtensions::StopPlayingSoundGroup(Name name, float fadeSeconds) {
    if (!IsBlank(name)) {
        Audio().FadeOutGroup(*name, fadeSeconds);
    }
}

void SoundGroupExtensions::PlaySoundGroup3D(Name name, const engine::Transform& transform,
                                            float volume) {
    if (!IsBlank(name)) {
        Audio().PlayFollowing(*name, transform, volume);
    }
}

void SoundGroupExtensions::PlaySoundGroup3DAtPosition(Name name, const glm::vec3& point) {
    PlaySoundGroup3DAtPosition(name, point, 1.0F);
}

void SoundGroupExtensions::PlaySoundGroup3DAtPosition(Name name, const glm::vec3& point,
                                                      float volume) {
    if (!IsBlank(name)) {
        Audio().PlayAt(*name, point, volume);
    }
}

void SoundGroupExtensions::StartPlaylist(Name playlist) {
    if (!IsBlank(playlist)) {
        Audio().StartPlaylist(*playlist);
    }
}

void SoundGroupExtensions::ChangePlaylist(Name playlist) {
    // Asking for the playlist that is already current must not reach StartPlaylist again.
    if (!IsBlank(playlist) && Audio().CurrentPlaylistName() != *playlist) {
        Audio().StartPlaylist(*playlist);
    }
}

}  // namespace Pim::Utils
