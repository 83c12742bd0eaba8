/*
 * Starts, tunes and ends the one voice a record may have running. Both Play overloads hand
 * PlayWith a way to start the voice, and PlayWith decides whether to silence, start or re-tune.
 * When the voice ends, its finished listener calls StoppedPlayingCallback, which makes the record
 * idle again. The listener reaches the record through self, a shared slot holding the record's
 * address, so result, IsPlaying, self and finishedToken have to be kept in step.
 */
#include "game/audio/SingleSoundGroup.h"

#include <utility>

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim::Audio {

namespace {

constexpr float SILENT = 0.01F;

float Draw(const engine::audio::FloatRange& range) {
    return engine::Engine::Current().Random().Range(range.Min, range.Max);
}

// An empty name counts as blank too, since the search finds no character in it.
bool IsBlank(const std::string& name) {
    return name.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

}  // namespace

PIM_REFLECT(SingleSoundGroup, "Pim.Audio.SingleSoundGroup",
            .Field("SoundGroup", &SingleSoundGroup::SoundGroup)
                .Field("VolumeCurve", &SingleSoundGroup::VolumeCurve)
                .Tooltip("strength 0..1 to volume")
                .Field("PitchCurve", &SingleSoundGroup::PitchCurve)
                .Tooltip("strength 0..1 to a pitch offset"));

SingleSoundGroup::SingleSoundGroup(const SingleSoundGroup& other)
    : SoundGroup(other.SoundGroup), VolumeCurve(other.VolumeCurve), PitchCurve(other.PitchCurve) {}

SingleSoundGroup& SingleSoundGroup::operator=(const SingleSoundGroup& other) {
    if (this != &other) {
        // Must come before result is cleared, because the subscription is ended through the voice
        // that result holds.
        Unsubscribe();
        SoundGroup = other.SoundGroup;
        VolumeCurve = other.VolumeCurve;
        PitchCurve = other.PitchCurve;
        result = {};
        IsPlaying = false;
        randomVolume = 0.0F;
        randomPitch = 0.0F;
    }
    return *this;
}

SingleSoundGroup::SingleSoundGroup(SingleSoundGroup&& other) noexcept
    : SoundGroup(std::move(other.SoundGroup)),
      VolumeCurve(std::move(other.VolumeCurve)),
      PitchCurve(std::move(other.PitchCurve)),
      result(std::move(other.result)),
      IsPlaying(other.IsPlaying),
      randomVolume(other.randomVolume),
      randomPitch(other.randomPitch),
      self(std::move(other.self)),
      finishedToken(std::exchange(other.finishedToken, 0)) {
    // With its token already taken and its result emptied, the moved-from record is idle and its
    // destructor has nothing to unsubscribe.
    other.IsPlaying = false;
    other.result = {};
    // The listener holds a weak pointer to this slot, so writing the new address redirects it
    // without a new subscription.
    if (self) {
        *self = this;
    }
}

SingleSoundGroup& SingleSoundGroup::operator=(SingleSoundGroup&& other) noexcept {
    if (this != &other) {
        Unsubscribe();
        SoundGroup = std::move(other.SoundGroup);
        VolumeCurve = std::move(other.VolumeCurve);
        PitchCurve = std::move(other.PitchCurve);
        result = std::exchange(other.result, {});
        IsPlaying = std::exchange(other.IsPlaying, false);
        randomVolume = other.randomVolume;
        randomPitch = other.randomPitch;
        self = std::move(other.self);
        finishedToken = std::exchange(other.finishedToken, 0);
        if (self) {
            *self = this;
        }
    }
    return *this;
}

SingleSoundGroup::~SingleSoundGroup() {
    Unsubscribe();
}

// The pointer leads into result and must not be used after result has been replaced.
engine::audio::VoiceHandle* SingleSoundGroup::Voice() {
    return result.Voice ? &*result.Voice : nullptr;
}

void SingleSoundGroup::Unsubscribe() {
    if (engine::audio::VoiceHandle* voice = Voice(); voice != nullptr && finishedToken != 0) {
        voice->UnsubscribeFinished(finishedToken);
    }
    finishedToken = 0;
    // Expires the listener's weak pointer, so a late call finds no record and does nothing.
    self.reset();
}

void SingleSoundGroup::Play(const engine::Transform* transform, float strength) {
    PlayWith(strength, [&](engine::audio::AudioService& audio) {
        return transform != nullptr ? audio.PlayFollowing(SoundGroup, *transform)
                                    : audio.Play(SoundGroup);
    });
}

void SingleSoundGroup::Play(const glm::vec3& point, float strength) {
    PlayWith(strength,
             [&](engine::audio::AudioService& audio) { return audio.PlayAt(SoundGroup, point); });
}

// start runs only when no voice is running. The transform or point of a later Play is therefore
// ignored while a voice lasts: that request changes volume and pitch but does not move the sound.
template <class Start>
void SingleSoundGroup::PlayWith(float strength, Start&& start) {
    const float volume = VolumeCurve.Evaluate(strength);
    const bool wasPlaying = IsPlaying;
    // On the default curve a strength of 0.005 gives 0.005, below 0.01, so a running voice is
    // muted; a later strength of 0.5 makes the same voice heard again with its old random offsets.
    if (volume < SILENT) {
        if (engine::audio::VoiceHandle* voice = Voice(); wasPlaying && voice != nullptr) {
            voice->SetVolume(0.0F);
        }
        return;
    }
    bool startedNow = false;
    if (!wasPlaying && !IsBlank(SoundGroup)) {
        result = start(engine::audio::AudioService::Current());
        // A returned voice that is not running counts as a failure, since IsPlaying relies on a
        // later finished event to clear it.
        if (engine::audio::VoiceHandle* voice = Voice(); voice != nullptr && voice->IsPlaying()) {
            IsPlaying = true;
            startedNow = true;
            self = std::make_shared<SingleSoundGroup*>(this);
            finishedToken = voice->SubscribeFinished(
                [weak = std::weak_ptr<SingleSoundGroup*>(self)](engine::audio::VoiceHandle) {
                    // The lock keeps the slot alive while the callback resets self.
                    if (const auto live = weak.lock()) {
                        (*live)->StoppedPlayingCallback();
                    }
                });
        } else {
            result = {};
        }
    }
    // Not an else branch: a voice started just above is tuned in the same call, with startedNow
    // asking for fresh random offsets.
    if (IsPlaying) {
        AdjustVolume(volume, startedNow);
        AdjustPitch(PitchCurve.Evaluate(strength), startedNow);
    }
}

void SingleSoundGroup::AdjustVolume(float volume, bool recalculateRandom) {
    engine::audio::VoiceHandle* voice = Voice();
    if (voice == nullptr) {
        return;
    }
    // Checked before the offset is added, or an offset of 0.2 would make a silent voice audible.
    if (volume < SILENT) {
        voice->SetVolume(0.0F);
        return;
    }
    if (const auto range = voice->RandomVolumeRange()) {
        if (recalculateRandom) {
            randomVolume = Draw(*range);
        }
    } else {
        // Without a range the offset is cleared, so one drawn for an earlier voice cannot linger.
        randomVolume = 0.0F;
    }
    voice->SetVolume(randomVolume + volume);
}

void SingleSoundGroup::AdjustPitch(float pitch, bool recalculateRandom) {
    engine::audio::VoiceHandle* voice = Voice();
    if (voice == nullptr) {
        return;
    }
    if (const auto range = voice->RandomPitchRange()) {
        if (recalculateRandom) {
            randomPitch = Draw(*range);
        }
    } else {
        randomPitch = 0.0F;
    }
    // Built from the original pitch and not the current one, so repeated calls do not add up: 0.05
    // + 0.1 + 1.0 gives 1.15 each time.
    voice->SetPitch(randomPitch + pitch + voice->OriginalPitch());
}

void SingleSoundGroup::Stop() {
    if (engine::audio::VoiceHandle* voice = Voice(); IsPlaying && voice != nullptr) {
        // Stopping calls the finished listener at once, which clears the record.
        engine::audio::VoiceHandle stopping = *voice;
        // Called on the copy because the callback replaces result, and with it the handle that
        // voice points to, while Stop is still running.
        stopping.Stop();
    }
    IsPlaying = false;
}

// IsPlaying stays true during the fade, so a Play in that time tunes the fading voice instead of
// starting another.
void SingleSoundGroup::FadeOut() {
    if (engine::audio::VoiceHandle* voice = Voice(); IsPlaying && voice != nullptr) {
        voice->FadeOut();
    }
}

void SingleSoundGroup::StoppedPlayingCallback() {
    IsPlaying = false;
    // Needs the voice in result to end the subscription, so result is cleared after it.
    Unsubscribe();
    result = {};
}

}  // namespace Pim::Audio
