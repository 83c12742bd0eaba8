#pragma once

// PullableLever: a lever the child drags down with a finger. The handle (Lever) turns about its
// local x axis between UpAngle (rest) and DownAngle (pulled); while Pullable is off it goes no
// lower than MidAngle. Each frame, by state:
//   - Idle: the handle rests at UpAngle; LeverSound stops.
//   - Pulling (after StartPulling, bound to a press on the handle): a ray from the main camera
//     through the finger that meets MovementCylinder sets the target angle from where it meets
//     (atan2 of the point's height over its depth, in the handle's parent's space); one that
//     misses it but meets AboveCollider or BelowCollider sets UpAngle or DownAngle; otherwise
//     the target stays. A locked lever dragged to MidAngle or below stops there and raises
//     OnLeverCantBePulled every such frame (a listener may unlock it). Reaching DownAngle while
//     pullable: state Pulled, OnLeverPulled. The finger lifting: AnimatingBack.
//   - Pulled: held at DownAngle until ResetToUp.
//   - AnimatingBack: back to UpAngle over AnimateBackTime; within 0.5 degrees of it: Idle and
//     OnLeverReset.
// The handle's angle eases towards the target, critically damped (SmoothTime while pulled or
// held, AnimateBackTime on the way back), clamped to DownAngle..UpAngle; LeverSound plays with
// strength |angular speed| (degrees per second) x VelocityToStrengthRatio.
//
// Pullable is cleared when the component starts; its owner (the box opening) sets it. Without a
// Lever there is nothing to turn and nothing happens; without a main camera or colliders a drag
// finds nothing and the target stays.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/Collider.h"
#include "engine/reflect/EventHook.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class PullableLever : public Utils::CustomComponent {
public:
    enum class State { Idle = 0, Pulling = 1, Pulled = 2, AnimatingBack = 3 };

    engine::Ref<engine::Transform> Lever;
    engine::Ref<engine::physics3d::CapsuleCollider> MovementCylinder;
    // Seconds.
    float SmoothTime = 0.1F;
    float AnimateBackTime = 0.5F;
    // Degrees about the handle's local x axis.
    float UpAngle = 80.0F;
    float MidAngle = 35.0F;
    float DownAngle = 10.0F;
    engine::Ref<engine::physics3d::Collider> AboveCollider;
    engine::Ref<engine::physics3d::Collider> BelowCollider;
    Audio::SoundClip LeverSound;
    // Sound strength per degree per second.
    float VelocityToStrengthRatio = 0.01F;
    bool Pullable = false;
    engine::EventHook<> OnLeverPulled;
    engine::EventHook<> OnLeverReset;
    engine::EventHook<> OnLeverCantBePulled;

    // Bound to a press on the handle; only an idle lever starts pulling.
    void StartPulling();
    // Back to the top from any state (the box opening calls it).
    void ResetToUp();

    State CurrentState() const { return currentState; }
    float CurrentAngle() const { return currAngle; }
    float TargetAngle() const { return targetAngle; }

    static void Reflect(engine::TypeBuilder<PullableLever>& type);

protected:
    void Start() override;
    void Update() override;

private:
    void Pull();
    // Eases the handle towards the target over `smoothTime` seconds and turns it there.
    void Apply(float smoothTime);

    float currAngle = 80.0F;
    float targetAngle = 80.0F;
    float currVel = 0.0F;
    State currentState = State::Idle;
};

}  // namespace Pim
