#pragma once
// SoundClip: the sound a component holds in its scene data: one or more groups played together,
// with a play probability and a minimum game time between accepted plays, driven by a strength
// between 0 and 1.
//
// Every play form, in order: a random draw in [0, 1] above PlayWithProbability refuses the
// request; so does a request less than MinDelay seconds of game time after the last accepted
// one; otherwise the request is accepted (its time remembered), the strength is clamped to
// [0, 1] and every group is played with it. A group that already runs is re-tuned rather than
// restarted, so a clip can follow a changing strength. The transform form also refuses a
// strength that is not a finite number, after remembering the time.
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "game/audio/SingleSoundGroup.h"

namespace Pim::Audio {

class SoundClip {
public:
    // Chance that a play request plays at all.
    float PlayWithProbability = 1.0F;
    // Minimum game time between two accepted play requests, seconds.
    float MinDelay = 0.0F;
    // The groups played together; an entry without a group name is skipped.
    std::vector<SingleSoundGroup> SoundGroups;
    // Game time of the last accepted play request.
    float lastPlayed = std::numeric_limits<float>::lowest();

    // Every group without a position.
    void Play(float strength = 1.0F);
    // Every group following `transform`.
    void Play3D(const engine::Transform& transform, float strength = 1.0F);
    // Every group at the fixed point.
    void Play3D(const glm::vec3& point, float strength);
    void Stop();
    void FadeOut();
    bool IsPlaying() const;
    // The two tests of a play request, alone (CheckProbability draws a random number).
    bool CheckProbability() const;
    bool CheckDelay() const;

    static void Reflect(engine::TypeBuilder<SoundClip>& type);

private:
    // The probability and delay tests; true (and the time remembered) when the request passes.
    bool Accept();
};

}  // namespace Pim::Audio
