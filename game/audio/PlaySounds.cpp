/*
 * Limits how often each named group may be played. The forms without a name pass DefaultSoundGroup
 * on, and every request then goes through Due, which both checks and records the time. The 2D and
 * 3D forms share one record per group, so either one blocks the other until the period is over.
 */
#include "game/audio/PlaySounds.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

PIM_REFLECT(
    PlaySounds, "Pim.PlaySounds",
    .Base<Utils::CustomComponent>()
        .Field("DefaultSoundGroup", &PlaySounds::DefaultSoundGroup)
        .Field("MinPeriodPerSoundgroup", &PlaySounds::MinPeriodPerSoundgroup)
        .Tooltip("seconds")
        .Method("PlaySound", static_cast<void (PlaySounds::*)()>(&PlaySounds::PlaySound))
        .Method("PlaySound",
                static_cast<void (PlaySounds::*)(const std::string&)>(&PlaySounds::PlaySound))
        .Method("PlaySound3D", static_cast<void (PlaySounds::*)()>(&PlaySounds::PlaySound3D))
        .Method("PlaySound3D",
                static_cast<void (PlaySounds::*)(const std::string&)>(&PlaySounds::PlaySound3D)));

void PlaySounds::OnEnable() {
    lastPlayed.clear();
}

bool PlaySounds::Due(const std::string& group) {
    const auto now = static_cast<float>(engine::Engine::Current().Time().Time());
    const auto found = lastPlayed.find(group);
    // With a period of 0.5 a group without an entry counts as played at -1.0, so even at game time
    // 0 the elapsed 1.0 is above 0.5 and it may play.
    const float last = found != lastPlayed.end() ? found->second : -2.0F * MinPeriodPerSoundgroup;
    // With a period of 0 a second request at the same game time is still refused, as 0 is not
    // above 0.
    if (!(now - last > MinPeriodPerSoundgroup)) {
        return false;
    }
    // Only accepted requests are recorded, so repeated refused ones do not prolong the wait.
    lastPlayed[group] = now;
    return true;
}

void PlaySounds::PlaySound() {
    PlaySound(DefaultSoundGroup);
}

void PlaySounds::PlaySound(const std::string& group) {
    if (Due(group)) {
        engine::audio::AudioService::Current().Play(group);
    }
}

void PlaySounds::PlaySound3D() {
    PlaySound3D(DefaultSoundGroup);
}

void PlaySounds::PlaySound3D(const std::string& group) {
    if (Due(group)) {
        engine::audio::AudioService::Current().PlayAt(group, GetTransform().Position());
    }
}

}  // namespace Pim
