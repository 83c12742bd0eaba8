/*
 * Moves an object to a target pose over time as a small state machine driven by Update.
 * StartAnimation only arms it; the first Update after that records the start, and later ones blend
 * from that fixed start to a target pose that ReadTarget refreshes each frame. Finish lands on the
 * target, closes the state and then tells the listeners.
 */
#include "game/camera/AnimateTo.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/math/Interpolation.h"
#include "engine/core/math/Rotation.h"
#include "engine/reflect/TypeRegistry.h"

namespace Pim {

void AnimateTo::StartAnimation() {
    StartAnimation(std::function<void()>{});
}

void AnimateTo::StartAnimation(std::function<void()> onEnd) {
    if (currentState != State::NotAnimated) {
        if (onEnd) {
            // This callback is not stored, so it cannot replace the one the running animation will
            // call at its end.
            CallAfterFrames(1, std::move(onEnd));
        }
        return;
    }
    currentState = State::Animating;
    callback = std::move(onEnd);
}

void AnimateTo::ReadTarget() {
    if (const engine::Transform* target = Target.Get()) {
        targetPosition = target->Position();
        targetRotation = target->Rotation();
        return;
    }
    // targetLost is not cleared again, so the warning comes once per object and not on each frame.
    if (!targetLost) {
        targetLost = true;
        Warning("No Target to animate to; going to its last known pose");
    }
}

void AnimateTo::Update() {
    if (currentState != State::Animating) {
        return;
    }
    engine::Transform& transform = GetTransform();
    const double now = engine::Engine::Current().Time().Time();
    // A negative start time marks an animation that is armed but has not had its first frame.
    if (animationStart < 0.0) {
        animationStart = now;
        startPosition = transform.Position();
        startRotation = transform.Rotation();
        // Seeding the target with the start pose gives ReadTarget something to keep when Target is
        // gone from the outset: the object then stays where it is.
        targetPosition = startPosition;
        targetRotation = startRotation;
        OnAnimationStart.Invoke();
    }
    ReadTarget();
    const float duration = Animation.Duration;
    // Started at 10 with a duration of 2, time 10.5 gives t = 0.25. The test on duration keeps a
    // zero out of the division.
    const float t = duration > 0.0F ? static_cast<float>((now - animationStart) / duration) : 1.0F;
    if (!(t < 1.0F)) {
        Finish();
        return;
    }
    // c may leave 0 to 1: a curve value of 1.1 between x = 0 and x = 10 puts the object at 11.
    const float c = Animation.Curve.has_value() ? Animation.Curve->Evaluate(t) : t;
    if (AnimatePosition) {
        transform.SetPosition(engine::math::LerpUnclamped(startPosition, targetPosition, c));
    }
    if (AnimateRotation) {
        transform.SetRotation(engine::math::SlerpUnclamped(startRotation, targetRotation, c));
    }
}

void AnimateTo::Finish() {
    engine::Transform& transform = GetTransform();
    if (AnimatePosition) {
        transform.SetPosition(targetPosition);
    }
    if (AnimateRotation) {
        transform.SetRotation(targetRotation);
    }
    // The state changes before the event, so a listener that calls StartAnimation again gets the
    // already-done branch.
    currentState = State::Animated;
    OnAnimationEnd.Invoke();
    // Taken out first: the callback may start another animation that stores its own.
    if (std::function<void()> done = std::exchange(callback, {})) {
        done();
    }
}

void AnimateTo::Reflect(engine::TypeBuilder<AnimateTo>& type) {
    type.Name("Pim.AnimateTo")
        .Base<Utils::CustomComponent>()
        .Field("Target", &AnimateTo::Target)
        .Field("AnimatePosition", &AnimateTo::AnimatePosition)
        .Field("AnimateRotation", &AnimateTo::AnimateRotation)
        .Field("Animation", &AnimateTo::Animation)
        .Field("OnAnimationStart", &AnimateTo::OnAnimationStart)
        .Field("OnAnimationEnd", &AnimateTo::OnAnimationEnd)
        .Method("StartAnimation", static_cast<void (AnimateTo::*)()>(&AnimateTo::StartAnimation));
}

}  // namespace Pim
