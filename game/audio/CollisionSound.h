#pragma once

// CollisionSound: a body that thumps as hard as it hits and scrapes as fast as it slides.
//
// When one of its collisions begins, within MaxDistance of the scene's listener: Sound plays
// following PlayAt at |relative velocity| / MaxVolumeImpactMagnitude (clamped to 0..1). Without
// a body, a listener, a Sound or PlayAt it stays silent.
//
// While a contact lasts, each physics step plays SlidingSound (when it has groups) following the
// object at the sliding strength:
//   1. the body's speed squared below 0.0001: 0 at once;
//   2. the speed across the contact: with two or more points, |d x v| for d the unit vector from
//      the second point to the first; with one, the point's normal . v (signed). At 0.1 or more
//      the body is not sliding along it: 0 at once;
//   3. the slide starts; once it has lasted SlideTimeThreshold seconds the target is
//      |v|^2 / MaxSlidingVelocity^2 (above 1 for a fast slide; the clip clamps it);
//   4. the strength is smoothed towards the target over SlidingSmoothTime, one step.
// When the contact ends the slide is over and the sound fades: each physics step it plays the
// strength smoothed towards 0 until that is 0.001 or less, then stops.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/physics2d/Body2D.h"
#include "game/audio/SceneListener.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class CollisionSound : public Utils::CustomComponent {
public:
    // Where impact sounds are placed.
    engine::Ref<engine::Transform> PlayAt;
    Audio::SoundClip Sound;
    // Metres from the listener beyond which impacts are not heard.
    float MaxDistance = 10.0F;
    // Relative speed (metres per second) of a full-strength impact.
    float MaxVolumeImpactMagnitude = 10.0F;
    // Seconds a slide lasts before it sounds.
    float SlideTimeThreshold = 0.1F;
    // Metres per second of a strength-1 slide.
    float MaxSlidingVelocity = 1.0F;
    // Seconds.
    float SlidingSmoothTime = 0.0F;
    Audio::SoundClip SlidingSound;

    // The sliding strength for `collision` (null: no contact, which smooths towards 0).
    float SlidingStrength(const engine::physics2d::Collision2D* collision);
    float CurrentSlidingStrength() const { return slidingStrength; }

    static void Reflect(engine::TypeBuilder<CollisionSound>& type);

protected:
    void OnCollisionEnter2D(const engine::physics2d::Collision2D& collision) override;
    void OnCollisionStay2D(const engine::physics2d::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::physics2d::Collision2D& collision) override;
    void OnDisable() override;

private:
    engine::physics2d::Body2D* Body();
    engine::Routine FadeOutSliding();

    engine::Ref<engine::physics2d::Body2D> rb;
    Audio::SceneListener al;
    // Physics time the current slide began; -1 when none.
    float slideStarted = -1.0F;
    float slidingStrength = 0.0F;
    float slidingVelocity = 0.0F;
    engine::RoutineHandle fadeOut;
};

}  // namespace Pim
