#pragma once
// SingleSoundGroup: one sound group inside a SoundClip, with the curves that turn a strength
// (0..1) into a volume and a pitch offset, and the voice it has running.
//
// Play(strength): the volume curve gives v. A v below 0.01 never starts a voice; it silences a
// running one (which keeps running). Otherwise a voice is started when none runs (at full
// volume), and the running voice is re-tuned: volume = randomVolume + v, pitch = randomPitch +
// pitch curve + the voice's original pitch. The random offsets are drawn from the group's ranges
// when the voice starts and reused by every later adjustment, so a continuously changing
// strength glides instead of jittering. A group the service cannot play leaves the record idle,
// and the next request tries again.
//
// A record that is copied (a template instance, say) starts idle: a voice belongs to one record.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/audio/VoiceHandle.h"
#include "engine/core/Event.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Pim::Audio {

class SingleSoundGroup {
public:
    // The group's name in the audio service.
    std::string SoundGroup;
    // Volume as a function of strength: a straight line from (0, 0) to (1, 1).
    engine::AnimationCurve VolumeCurve = engine::AnimationCurve::Linear(0.0F, 0.0F, 1.0F, 1.0F);
    // Pitch offset as a function of strength: 0 everywhere.
    engine::AnimationCurve PitchCurve = engine::AnimationCurve::Linear(0.0F, 0.0F, 1.0F, 0.0F);
    // What the audio service returned when the voice started.
    engine::audio::PlayResult result;
    // A voice of this group is running for this record.
    bool IsPlaying = false;
    float randomVolume = 0.0F;
    float randomPitch = 0.0F;

    SingleSoundGroup() = default;
    explicit SingleSoundGroup(std::string group) : SoundGroup(std::move(group)) {}
    SingleSoundGroup(const SingleSoundGroup& other);
    SingleSoundGroup& operator=(const SingleSoundGroup& other);
    SingleSoundGroup(SingleSoundGroup&& other) noexcept;
    SingleSoundGroup& operator=(SingleSoundGroup&& other) noexcept;
    ~SingleSoundGroup();

    // Without a position (null transform) or following `transform`.
    void Play(const engine::Transform* transform, float strength);
    // At a fixed point.
    void Play(const glm::vec3& point, float strength);
    // Stops the running voice at once; the record becomes idle.
    void Stop();
    // Fades the running voice out; the record stays playing until the voice reports finished.
    void FadeOut();
    void AdjustVolume(float volume, bool recalculateRandom);
    void AdjustPitch(float pitch, bool recalculateRandom);
    // The voice finished or was stopped.
    void StoppedPlayingCallback();

    static void Reflect(engine::TypeBuilder<SingleSoundGroup>& type);

private:
    template <class Start>
    void PlayWith(float strength, Start&& start);
    void Unsubscribe();
    engine::audio::VoiceHandle* Voice();

    // Lets the voice's finished listener find this record after it moved, and tells it when the
    // record is gone.
    std::shared_ptr<SingleSoundGroup*> self;
    engine::EventToken finishedToken = 0;
};

}  // namespace Pim::Audio
