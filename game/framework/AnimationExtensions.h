#pragma once

// Ready-made animation routines: a progress routine that runs for a duration of game time, maps
// the elapsed fraction through a curve and calls an update with the curved value every frame,
// and builders on top of it that move, turn or scale a transform or fade a label's colour.
//
// Every builder returns a routine that has not started; start it on the component that should
// own it (engine::Component::StartRoutine), and it ends silently, without its completion, when
// that component is disabled or destroyed.
//
// Promises of the progress routines:
//  - the first update runs inside the starting call, with the curve's value at progress 0;
//  - each later frame updates with the curve at elapsed / duration, where elapsed is measured in
//    game time (a time scale of 0 holds the animation);
//  - the final update always uses the curve's value at 1, however far the last frame overshot,
//    and is followed by the completion, if any;
//  - a duration of 0 or less applies the final value and completes inside the starting call.
// A missing curve means the progress itself; a missing CurveAndDuration means DefaultAnimation().
//
// The transform builders read their start value (position, rotation, scale or coordinate) when
// the routine is built, not when it starts, and interpolate without clamping: a curve that runs
// past 1 carries the transform past its target, one below 0 behind its start. A transform that
// is destroyed while its animation runs is simply no longer updated.

#include <concepts>
#include <functional>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/routine/Routine.h"
#include "game/framework/CurveAndDuration.h"

namespace engine {
class Transform;
}

namespace Pim::Utils {

// Called with the curved progress every frame of an animation.
using UpdateFunction = std::function<void(float)>;
// Called once after the final update.
using CompletionFunction = std::function<void()>;

// A colour someone can read and write, owned by an object whose end ends the animation's writes.
struct ColorTarget {
    engine::Ref<engine::Object> Owner;
    std::function<engine::Color()> Read;
    std::function<void(const engine::Color&)> Write;
};

// A label (or any object) whose colour an animation can fade.
template <class L>
concept ColoredLabel = std::derived_from<L, engine::Object> &&
    requires(L& label, const engine::Color& c) {
    { label.GetColor() } -> std::convertible_to<engine::Color>;
    label.SetColor(c);
};

namespace AnimationExtensions {

// Ease-in-out over 1 second: what a builder uses when it is given no CurveAndDuration.
const CurveAndDuration& DefaultAnimation();

// The basic progress routine over `animation` (its curve and duration are copied now).
engine::Routine Animate(UpdateFunction update, const CurveAndDuration* animation = nullptr,
                        CompletionFunction completion = {});
// The basic progress routine over a duration and an optional curve (copied now).
engine::Routine Animate(UpdateFunction update, float durationSeconds,
                        const engine::AnimationCurve* curve = nullptr,
                        CompletionFunction completion = {});

// The basic progress routine: updates while elapsed < duration, then once at C(1).
engine::Routine AnimationCoroutine(UpdateFunction update, float durationSeconds,
                                   const engine::AnimationCurve* curve,
                                   CompletionFunction completion);
// The delayed progress routine: waits `initialDelaySeconds` of game time first (when above 0),
// then updates while elapsed <= duration (so the last regular update may land on exactly 1),
// then once at C(1).
engine::Routine AnimationCoroutine(UpdateFunction update, float durationSeconds,
                                   const engine::AnimationCurve* curve,
                                   CompletionFunction completion, float initialDelaySeconds);

// World position from its value now to `target`.
engine::Routine AnimatePosition(engine::Transform& transform, const glm::vec3& target,
                                const CurveAndDuration* animation = nullptr,
                                CompletionFunction completion = {});
// World position from its value now to `target`'s world position as read at each step, so it
// follows a moving target and ends exactly on it. Once `target` is gone, its last position is
// used.
engine::Routine AnimatePosition(engine::Transform& transform, const engine::Transform& target,
                                const CurveAndDuration* animation = nullptr,
                                CompletionFunction completion = {});
engine::Routine AnimateLocalPosition(engine::Transform& transform, const glm::vec3& target,
                                     const CurveAndDuration* animation = nullptr,
                                     CompletionFunction completion = {});
engine::Routine AnimateLocalScale(engine::Transform& transform, const glm::vec3& target,
                                  const CurveAndDuration* animation = nullptr,
                                  CompletionFunction completion = {});

// World rotation by spherical interpolation (the shorter arc, unclamped) to `target`.
engine::Routine AnimateRotation(engine::Transform& transform, const glm::quat& target,
                                const CurveAndDuration* animation = nullptr,
                                CompletionFunction completion = {});
// World rotation to `target`'s world rotation as read at each step.
engine::Routine AnimateRotation(engine::Transform& transform, const engine::Transform& target,
                                const CurveAndDuration* animation = nullptr,
                                CompletionFunction completion = {});
engine::Routine AnimateLocalRotation(engine::Transform& transform, const glm::quat& target,
                                     const CurveAndDuration* animation = nullptr,
                                     CompletionFunction completion = {});

// One world coordinate alone; the other two are read from the transform at each step and kept,
// so other motion on those axes goes on undisturbed.
engine::Routine AnimatePositionX(engine::Transform& transform, float target,
                                 const CurveAndDuration* animation = nullptr,
                                 CompletionFunction completion = {});
engine::Routine AnimatePositionY(engine::Transform& transform, float target,
                                 const CurveAndDuration* animation = nullptr,
                                 CompletionFunction completion = {});
engine::Routine AnimatePositionZ(engine::Transform& transform, float target,
                                 const CurveAndDuration* animation = nullptr,
                                 CompletionFunction completion = {});

// A colour from its value now to `target`, component by component (alpha included), through the
// delayed progress routine. Steps at which the owner no longer exists are skipped.
engine::Routine AnimateColor(ColorTarget label, const engine::Color& target, float durationSeconds,
                             const engine::AnimationCurve* curve = nullptr,
                             CompletionFunction completion = {}, float initialDelaySeconds = 0.0F);

template <ColoredLabel L>
engine::Routine AnimateColor(L& label, const engine::Color& target, float durationSeconds,
                             const engine::AnimationCurve* curve = nullptr,
                             CompletionFunction completion = {}, float initialDelaySeconds = 0.0F) {
    const engine::Ref<L> handle(label);
    ColorTarget access{
        engine::Ref<engine::Object>(handle),
        [handle] { return handle ? engine::Color(handle->GetColor()) : engine::Color(); },
        [handle](const engine::Color& color) {
            if (L* live = handle.Get()) {
                live->SetColor(color);
            }
        }};
    return AnimateColor(std::move(access), target, durationSeconds, curve, std::move(completion),
                        initialDelaySeconds);
}

}  // namespace AnimationExtensions

}  // namespace Pim::Utils
