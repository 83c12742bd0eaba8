#pragma once

// Body2DSoundClip: a rolling or swinging body that rumbles while it moves and settles with a sound
// when it stops. Its Clip (PlaySoundClip) is the moving sound.
//
// Each physics step, while the object's Body2D is awake:
//   1. beyond MaxDistance of the listener (in the plane), or with no listener in the scene, it
//      is still at once: the moving sound stops, without the stop sound;
//   2. otherwise s = speed x VelocityToStrength + |angular speed| x AngularVelocityToStrength
//      (UseAllForces), or the same from the distance moved and the degrees turned since the
//      last step;
//   3. s above Sensitivity: on starting to move, StartMoveSound plays following the object and
//      NumOfFramesStationary still steps are allowed again; the moving sound plays at s and s
//      joins the last ten strengths;
//   4. otherwise, once the allowed still steps are used up, it is still: the moving sound stops
//      and StationarySound plays at the average of the last ten strengths (their sum / 10, also
//      when fewer were kept).
// A sleeping body is skipped, its last pose kept.

#include <cstdint>
#include <deque>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/physics2d/Body2D.h"
#include "game/audio/PlaySoundClip.h"
#include "game/audio/SceneListener.h"

namespace Pim {

class Body2DSoundClip : public Audio::PlaySoundClip {
public:
    // The last few values; Average divides their sum by Limit, however many are held.
    class FixedSizedQueue {
    public:
        explicit FixedSizedQueue(int limit) : Limit(limit) {}
        int Limit;
        void Enqueue(float value);
        void Clear() { values.clear(); }
        float Average() const;
        std::size_t Count() const { return values.size(); }

    private:
        std::deque<float> values;
    };

    float VelocityToStrength = 0.0F;
    // Per degree per second (or per degree turned in a step).
    float AngularVelocityToStrength = 0.0F;
    float Sensitivity = 0.02F;
    std::int32_t NumOfFramesStationary = 3;
    Audio::SoundClip StartMoveSound;
    Audio::SoundClip StationarySound;
    bool UseAllForces = false;
    // Metres.
    float MaxDistance = 20.0F;

    bool IsMoving() const { return isMoving; }

    static void Reflect(engine::TypeBuilder<Body2DSoundClip>& type);

protected:
    void FixedUpdate() override;

private:
    engine::Ref<engine::physics2d::Body2D> body;
    Audio::SceneListener listener;
    FixedSizedQueue strMemory{10};
    std::int32_t stationary = 0;
    bool isMoving = false;
    glm::vec2 previousPosition{0.0F, 0.0F};
    float previousRotation = 0.0F;
};

}  // namespace Pim
