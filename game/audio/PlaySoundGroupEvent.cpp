/*
 * Decides whether a requested sound group may play and hands the accepted ones to the audio
 * service. Both play methods ask MayPlay first and differ only in whether the voice follows this
 * object. MayPlay checks the switch and the animator, then the group's own setting, and records
 * the play time as its last step. The 2D and 3D forms share those times, so a play of one holds
 * back the other.
 */
#include "game/audio/PlaySoundGroupEvent.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

PIM_REFLECT(PlaySoundGroupEvent::SoundGroupSetting, "Pim.PlaySoundGroupEvent.SoundGroupSetting",
            .Field("SoundGroup", &PlaySoundGroupEvent::SoundGroupSetting::SoundGroup)
                .Field("ProbabilityOfPlaying",
                       &PlaySoundGroupEvent::SoundGroupSetting::ProbabilityOfPlaying)
                .Range(0, 1)
                .Field("MinDelay", &PlaySoundGroupEvent::SoundGroupSetting::MinDelay)
                .Tooltip("seconds"));

PIM_REFLECT(PlaySoundGroupEvent, "Pim.PlaySoundGroupEvent",
            .Base<Utils::CustomComponent>()
                .Field("PlaySounds", &PlaySoundGroupEvent::PlaySounds)
                .Field("DontPlayIfInTransition", &PlaySoundGroupEvent::DontPlayIfInTransition)
                .Field("SoundGroupSettings", &PlaySoundGroupEvent::SoundGroupSettings)
                .Method("PlaySoundGroup2D", &PlaySoundGroupEvent::PlaySoundGroup2D)
                .Method("PlaySoundGroup3D", &PlaySoundGroupEvent::PlaySoundGroup3D));

engine::Animator* PlaySoundGroupEvent::Controller() {
    // Looked up once and kept, as the controller does not move between objects.
    if (!animatorLookedUp) {
        // Set whatever the lookup finds, so a failed one is not repeated and an Animator added
        // later goes unnoticed.
        animatorLookedUp = true;
        animator = GetComponent<engine::Animator>();
    }
    return animator.Get();
}

// The result points into SoundGroupSettings and holds only until that vector is changed.
const PlaySoundGroupEvent::SoundGroupSetting* PlaySoundGroupEvent::GetSetting(
    const std::string& group) const {
    for (const SoundGroupSetting& setting : SoundGroupSettings) {
        if (setting.SoundGroup == group) {
            return &setting;
        }
    }
    return nullptr;
}

// Not a pure query: it can use up a random draw, and a true answer may restart the group's delay.
// Ask it exactly once per request.
bool PlaySoundGroupEvent::MayPlay(const std::string& group) {
    if (!PlaySounds) {
        return false;
    }
    const engine::Animator* controller = Controller();
    if (controller == nullptr) {
        Error("Animator is null, that's real weird");
    } else if (DontPlayIfInTransition && controller->IsInTransition(0)) {
        return false;
    }
    const SoundGroupSetting* setting = GetSetting(group);
    // Leaves before the clock and the random source are touched, so a group without a setting gets
    // no entry in lastPlayed.
    if (setting == nullptr) {
        return true;
    }
    engine::Engine& engine = engine::Engine::Current();
    const auto now = static_cast<float>(engine.Time().Time());
    // With MinDelay 2 and a last play at 10.0, a request at 11.5 is refused (1.5 < 2) and one at
    // 12.0 goes on to the draw. A group with no entry skips this check.
    if (const auto last = lastPlayed.find(group);
        last != lastPlayed.end() && now - last->second < setting->MinDelay) {
        return false;
    }
    if (!(engine.Random().Value() < setting->ProbabilityOfPlaying)) {
        return false;
    }
    // Reached only after the draw succeeds, so a lost draw does not start the delay again.
    lastPlayed[group] = now;
    return true;
}

void PlaySoundGroupEvent::PlaySoundGroup2D(const std::string& group) {
    if (MayPlay(group)) {
        engine::audio::AudioService::Current().Play(group);
    }
}

void PlaySoundGroupEvent::PlaySoundGroup3D(const std::string& group) {
    if (MayPlay(group)) {
        engine::audio::AudioService::Current().PlayFollowing(group, GetTransform());
    }
}

}  // namespace Pim
