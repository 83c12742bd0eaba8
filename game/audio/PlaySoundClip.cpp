/*
 * Passes play, stop and fade requests from reflected method calls and the enable and disable
 * events to one SoundClip. Both ways to start a sound end in the overload taking a strength, which
 * alone chooses between positioned and unpositioned playback.
 */
#include "game/audio/PlaySoundClip.h"

#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim::Audio {

PIM_REFLECT(PlaySoundClip, "Pim.Audio.PlaySoundClip",
            .Base<Utils::CustomComponent>()
                .Field("DefaultStrength", &PlaySoundClip::DefaultStrength)
                .Range(0, 1)
                .Field("LocationFor3DSound", &PlaySoundClip::LocationFor3DSound)
                .Field("PlayOnAwake", &PlaySoundClip::PlayOnAwake)
                .Field("DelayPlayOnAwake", &PlaySoundClip::DelayPlayOnAwake)
                .Tooltip("seconds")
                .Field("Clip", &PlaySoundClip::Clip)
                .Method("PlaySound",
                        static_cast<void (PlaySoundClip::*)()>(&PlaySoundClip::PlaySound))
                .Method("PlaySound",
                        static_cast<void (PlaySoundClip::*)(float)>(&PlaySoundClip::PlaySound))
                .Method("Stop", &PlaySoundClip::Stop)
                .Method("FadeOut", &PlaySoundClip::FadeOut));

void PlaySoundClip::OnEnable() {
    if (!PlayOnAwake) {
        return;
    }
    if (DelayPlayOnAwake <= 0.0F) {
        PlaySound();
    } else {
        // The delayed call goes through the overload without arguments, so DefaultStrength and
        // LocationFor3DSound are read when the delay has run out, not when the component was
        // enabled.
        CallAfter(DelayPlayOnAwake, [this] { PlaySound(); });
    }
}

void PlaySoundClip::OnDisable() {
    Clip.Stop();
}

void PlaySoundClip::PlaySound() {
    PlaySound(DefaultStrength);
}

void PlaySoundClip::PlaySound(float strength) {
    // The reference is read anew on each call, so a location set or cleared between two plays
    // decides how the next one sounds.
    if (const engine::Transform* location = LocationFor3DSound.Get()) {
        Clip.Play3D(*location, strength);
    } else {
        Clip.Play(strength);
    }
}

void PlaySoundClip::Stop() {
    Clip.Stop();
}

void PlaySoundClip::FadeOut() {
    Clip.FadeOut();
}

}  // namespace Pim::Audio
