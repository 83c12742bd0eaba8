/*
 * Turns a play request into plays of the clip's sound groups. The play forms share one gate,
 * Accept, which draws the chance, checks the delay against lastPlayed and stamps it; only a
 * request that passes reaches the groups, with its strength clamped. Stopping and fading go
 * straight to the groups and leave lastPlayed alone, so a stopped clip still waits out MinDelay.
 */
#include "game/audio/SoundClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim::Audio {

namespace {

float GameTime() {
    return static_cast<float>(engine::Engine::Current().Time().Time());
}

}  // namespace

PIM_REFLECT(SoundClip, "Pim.Audio.SoundClip",
            .Field("PlayWithProbability", &SoundClip::PlayWithProbability)
                .Range(0, 1)
                .Field("MinDelay", &SoundClip::MinDelay)
                .Tooltip("seconds")
                .Field("SoundGroups", &SoundClip::SoundGroups));

bool SoundClip::CheckProbability() const {
    return engine::Engine::Current().Random().Value() <= PlayWithProbability;
}

bool SoundClip::CheckDelay() const {
    // With MinDelay 2 and the last accepted play at 10, a request at 11.5 is refused and one at 12
    // passes. lastPlayed starts at the lowest float, so the first request finds a huge difference
    // and passes.
    return GameTime() - lastPlayed >= MinDelay;
}

bool SoundClip::Accept() {
    // A refusal by either test returns before the stamp, so refused requests do not prolong the
    // wait.
    if (!CheckProbability() || !CheckDelay()) {
        return false;
    }
    lastPlayed = GameTime();
    return true;
}

void SoundClip::Play(float strength) {
    if (!Accept()) {
        return;
    }
    const float clamped = std::clamp(strength, 0.0F, 1.0F);
    for (SingleSoundGroup& group : SoundGroups) {
        group.Play(nullptr, clamped);
    }
}

void SoundClip::Play3D(const engine::Transform& transform, float strength) {
    if (!Accept() || !std::isfinite(strength)) {
        return;
    }
    const float clamped = std::clamp(strength, 0.0F, 1.0F);
    for (SingleSoundGroup& group : SoundGroups) {
        group.Play(&transform, clamped);
    }
}

void SoundClip::Play3D(const glm::vec3& point, float strength) {
    if (!Accept()) {
        return;
    }
    const float clamped = std::clamp(strength, 0.0F, 1.0F);
    for (SingleSoundGroup& group : SoundGroups) {
        group.Play(point, clamped);
    }
}

void SoundClip::Stop() {
    for (SingleSoundGroup& group : SoundGroups) {
        group.Stop();
    }
}

void SoundClip::FadeOut() {
    for (SingleSoundGroup& group : SoundGroups) {
        group.FadeOut();
    }
}

bool SoundClip::IsPlaying() const {
    return std::any_of(SoundGroups.begin(), SoundGroups.end(),
                       [](const SingleSoundGroup& group) { return group.IsPlaying; });
}

}  // namespace Pim::Audio
