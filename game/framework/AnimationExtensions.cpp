/*
 * Builds routines that feed an update function with curve values from progress 0 to 1 over game
 * time, and puts transform and colour animations on top of them. The public functions settle their
 * optional arguments and end in one coroutine, Progress, through a basic or a delayed form.
 * Transform animations first pass through AnimateProperty, which joins a getter and setter, a
 * mixing function and a goal into one update function. Starting values are read when the animation
 * is created, and a transform that goes away is no longer written while the routine runs on to its
 * completion.
 */
#include "game/framework/AnimationExtensions.h"

#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Interpolation.h"
#include "engine/core/math/Rotation.h"
#include "engine/core/routine/RoutineWaits.h"

namespace Pim::Utils::AnimationExtensions {

namespace {

using OptionalCurve = std::optional<engine::AnimationCurve>;

double GameTime() {
    return engine::Engine::Current().Time().Time();
}

// Without a curve the progress is returned as it is, which makes the animation linear.
float Evaluate(const OptionalCurve& curve, float progress) {
    return curve.has_value() ? curve->Evaluate(progress) : progress;
}

// The routine outlives the call that received the pointer, so it gets a copy and the caller need
// not keep the curve.
OptionalCurve CopyOf(const engine::AnimationCurve* curve) {
    return curve != nullptr ? OptionalCurve(*curve) : std::nullopt;
}

const CurveAndDuration& OrDefault(const CurveAndDuration* animation) {
    return animation != nullptr ? *animation : DefaultAnimation();
}

// Whether the last regular update may land on exactly 1 (elapsed <= duration) or stops short of
// it (elapsed < duration). Either way a final update at C(1) follows.
enum class LastRegularStep { BeforeEnd, AtEnd };

// Everything is taken by value: the routine's frame owns its copies for its whole life.
engine::Routine Progress(UpdateFunction update, float duration, OptionalCurve curve,
                         CompletionFunction completion, float delay, LastRegularStep last) {
    // A delay of zero or less skips the wait entirely, so it does not put off the first update.
    if (delay > 0.0F) {
        co_await engine::WaitSeconds{delay};
    }
    // A duration of zero or less goes straight to the final update, which also keeps the division
    // below away from zero.
    if (duration > 0.0F) {
        // Read after the delay, so that the waiting time does not count as progress.
        const double start = GameTime();
        double elapsed = 0.0;
        // With a duration of 1 and a frame every 0.25 seconds, both modes update at 0, 0.25, 0.5
        // and 0.75. When elapsed is exactly 1, BeforeEnd leaves the loop, while AtEnd updates once
        // more and waits another frame before the final update.
        while (elapsed < duration || (last == LastRegularStep::AtEnd && elapsed == duration)) {
            update(Evaluate(curve, static_cast<float>(elapsed / duration)));
            co_await engine::NextFrame{};
            // Measured from the start instead of added up frame by frame, so rounding errors do
            // not build up and a long frame just moves the progress further ahead.
            elapsed = GameTime() - start;
        }
    }
    // Frames rarely land exactly on the duration, so this sets the end value whatever the frame
    // times were. Completion follows in the same step, with no frame in between.
    update(Evaluate(curve, 1.0F));
    if (completion) {
        completion();
    }
}

// The strict end means the update function gets progress 1 once, from the final update.
engine::Routine BasicProgress(UpdateFunction update, float duration, OptionalCurve curve,
                              CompletionFunction completion) {
    return Progress(std::move(update), duration, std::move(curve), std::move(completion), 0.0F,
                    LastRegularStep::BeforeEnd);
}

// When a frame falls exactly on the duration, the update function gets progress 1 twice, so it has
// to bear a repeated end value.
engine::Routine DelayedProgress(UpdateFunction update, float duration, OptionalCurve curve,
                                CompletionFunction completion, float delay) {
    return Progress(std::move(update), duration, std::move(curve), std::move(completion), delay,
                    LastRegularStep::AtEnd);
}

// One animated property of a transform: how to read it and how to write it.
template <class Read, class Write>
struct Property {
    Read Get;
    Write Set;
};

// Lets Property{a, b} take its type arguments from two lambdas, whose types cannot be written out.
template <class Read, class Write>
Property(Read, Write) -> Property<Read, Write>;

// The getters return by value, so a start read through them is a copy that does not change as the
// transform moves.
constexpr Property POSITION{[](const engine::Transform& t) { return t.Position(); },
                            [](engine::Transform& t, const glm::vec3& v) { t.SetPosition(v); }};
constexpr Property LOCAL_POSITION{
    [](const engine::Transform& t) { return t.LocalPosition(); },
    [](engine::Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); }};
constexpr Property LOCAL_SCALE{
    [](const engine::Transform& t) { return t.LocalScale(); },
    [](engine::Transform& t, const glm::vec3& v) { t.SetLocalScale(v); }};
constexpr Property ROTATION{[](const engine::Transform& t) { return t.Rotation(); },
                            [](engine::Transform& t, const glm::quat& q) { t.SetRotation(q); }};
constexpr Property LOCAL_ROTATION{
    [](const engine::Transform& t) { return t.LocalRotation(); },
    [](engine::Transform& t, const glm::quat& q) { t.SetLocalRotation(q); }};

// One world coordinate; writing it keeps the other two as they are at that step.
auto PositionAxis(int axis) {
    return Property{[axis](const engine::Transform& t) { return t.Position()[axis]; },
                    [axis](engine::Transform& t, float value) {
                        // Reading the whole position again at each write lets animations of
                        // different axes run side by side on one transform; a position kept from
                        // the start would undo the others' changes.
                        glm::vec3 position = t.Position();
                        position[axis] = value;
                        t.SetPosition(position);
                    }};
}

// Unclamped, so a curve that leaves the range 0 to 1 overshoots: from 0 to 10 at 1.2 gives 12.
// Being generic, it serves vectors as well as the single floats of PositionAxis.
constexpr auto LERP = [](const auto& from, const auto& to, float t) {
    return engine::math::LerpUnclamped(from, to, t);
};
// Quaternions are mixed along the arc, which keeps the turning even; mixing their components in a
// straight line would not.
constexpr auto SLERP = [](const glm::quat& from, const glm::quat& to, float t) {
    return engine::math::SlerpUnclamped(from, to, t);
};

// A goal that stays where it was given.
template <class Value>
auto Fixed(const Value& target) {
    // The capture is a copy, so the caller's value may be a temporary.
    return [target] { return target; };
}

// A goal that is `target`'s `property` as read at each step; once `target` is gone, its last
// value.
template <class P>
auto Following(const engine::Transform& target, const P& property) {
    // The target may go away while the routine runs, so it is held through a Ref and asked for
    // again at each step. `last` is filled right here, so there is a value to return even when the
    // target is gone before the first step.
    return [goal = engine::Ref<const engine::Transform>(&target), read = property.Get,
            last = property.Get(target)]() mutable {
        if (const engine::Transform* moving = goal.Get()) {
            last = read(*moving);
        }
        return last;
    };
}

// `property` of `transform` from its value now to `goal()` through `mix`, written at each step
// while the transform lives.
template <class P, class Mix, class Goal>
engine::Routine AnimateProperty(engine::Transform& transform, const P& property, Mix mix, Goal goal,
                                const CurveAndDuration* animation, CompletionFunction completion) {
    // Each step is computed from this one start, so outside changes to the property are
    // overwritten at the next step. From 2 to a fixed goal of 6, a progress of 0.5 writes 4.
    const auto start = property.Get(transform);
    // Has to be mutable because a Following goal changes its remembered value when it is called.
    UpdateFunction update = [handle = engine::Ref<engine::Transform>(transform),
                             write = property.Set, mix, goal, start](float t) mutable {
        // Once the transform is gone the step does nothing, but the timing goes on and the
        // completion still runs, so a completion must not assume that the transform lives.
        if (engine::Transform* live = handle.Get()) {
            write(*live, mix(start, goal(), t));
        }
    };
    return Animate(std::move(update), animation, std::move(completion));
}

}  // namespace

const CurveAndDuration& DefaultAnimation() {
    // Built at the first call and kept until the program ends, so references to it stay valid.
    static const CurveAndDuration animation;
    return animation;
}

engine::Routine Animate(UpdateFunction update, const CurveAndDuration* animation,
                        CompletionFunction completion) {
    // This may refer to the caller's own object. Duration and curve are copied into the routine
    // below, so the object is needed only during this call.
    const CurveAndDuration& used = OrDefault(animation);
    return BasicProgress(std::move(update), used.Duration, used.Curve, std::move(completion));
}

engine::Routine Animate(UpdateFunction update, float durationSeconds,
                        const engine::AnimationCurve* curve, CompletionFunction completion) {
    return BasicProgress(std::move(update), durationSeconds, CopyOf(curve), std::move(completion));
}

engine::Routine AnimationCoroutine(UpdateFunction update, float durationSeconds,
                                   const engine::AnimationCurve* curve,
                                   CompletionFunction completion) {
    return BasicProgress(std::move(update), durationSeconds, CopyOf(curve), std::move(completion));
}

// Giving a delay, even 0, selects this overload and with it the inclusive end of DelayedProgress,
// so its timing can differ by one frame from the overload without a delay.
engine::Routine AnimationCoroutine(UpdateFunction update, float durationSeconds,
                                   const engine::AnimationCurve* curve,
                                   CompletionFunction completion, float initialDelaySeconds) {
    return DelayedProgress(std::move(update), durationSeconds, CopyOf(curve), std::move(completion),
                           initialDelaySeconds);
}

engine::Routine AnimatePosition(engine::Transform& transform, const glm::vec3& target,
                                const CurveAndDuration* animation, CompletionFunction completion) {
    return AnimateProperty(transform, POSITION, LERP, Fixed(target), animation,
                           std::move(completion));
}

engine::Routine AnimatePosition(engine::Transform& transform, const engine::Transform& target,
                                const CurveAndDuration* animation, CompletionFunction completion) {
    // The goal moves with the target while the start stays fixed, so the final update lands on the
    // target's position at that moment, or on its last known one.
    return AnimateProperty(transform, POSITION, LERP, Following(target, POSITION), animation,
                           std::move(completion));
}

engine::Routine AnimateLocalPosition(engine::Transform& transform, const glm::vec3& target,
                                     const CurveAndDuration* animation,
                                     CompletionFunction completion) {
    return AnimateProperty(transform, LOCAL_POSITION, LERP, Fixed(target), animation,
                           std::move(completion));
}

engine::Routine AnimateLocalScale(engine::Transform& transform, const glm::vec3& target,
                                  const CurveAndDuration* animation,
                                  CompletionFunction completion) {
    return AnimateProperty(transform, LOCAL_SCALE, LERP, Fixed(target), animation,
                           std::move(completion));
}

engine::Routine AnimateRotation(engine::Transform& transform, const glm::quat& target,
                                const CurveAndDuration* animation, CompletionFunction completion) {
    return AnimateProperty(transform, ROTATION, SLERP, Fixed(target), animation,
                           std::move(completion));
}

engine::Routine AnimateRotation(engine::Transform& transform, const engine::Transform& target,
                                const CurveAndDuration* animation, CompletionFunction completion) {
    // Turns towards the target's world rotation as it is at each step, not as it was at the call.
    return AnimateProperty(transform, ROTATION, SLERP, Following(target, ROTATION), animation,
                           std::move(completion));
}

engine::Routine AnimateLocalRotation(engine::Transform& transform, const glm::quat& target,
                                     const CurveAndDuration* animation,
                                     CompletionFunction completion) {
    return AnimateProperty(transform, LOCAL_ROTATION, SLERP, Fixed(target), animation,
                           std::move(completion));
}

engine::Routine AnimatePositionX(engine::Transform& transform, float target,
                                 const CurveAndDuration* animation, CompletionFunction completion) {
    // Only the x coordinate is mixed, as a single float; y and z are left to whatever else moves
    // the transform.
    return AnimateProperty(transform, PositionAxis(0), LERP, Fixed(target), animation,
                           std::move(completion));
}

engine::Routine AnimatePositionY(engine::Transform& transform, float target,
                                 const CurveAndDuration* animation, CompletionFunction completion) {
    return AnimateProperty(transform, PositionAxis(1), LERP, Fixed(target), animation,
                           std::move(completion));
}

engine::Routine AnimatePositionZ(engine::Transform& transform, float target,
                                 const CurveAndDuration* animation, CompletionFunction completion) {
    return AnimateProperty(transform, PositionAxis(2), LERP, Fixed(target), animation,
                           std::move(completion));
}

engine::Routine AnimateColor(ColorTarget label, const engine::Color& target, float durationSeconds,
                             const engine::AnimationCurve* curve, CompletionFunction completion,
                             float initialDelaySeconds) {
    // Must be read before Owner and Write are moved out of the label below. Without an owner Read
    // is not called, and the default colour is never written.
    const engine::Color start = label.Owner ? label.Read() : engine::Color();
    UpdateFunction update = [owner = std::move(label.Owner), write = std::move(label.Write), start,
                             target](float t) {
        // A missing owner skips only the write; the routine still runs its full time and calls the
        // completion.
        if (owner) {
            write(engine::math::LerpUnclamped(start, target, t));
        }
    };
    // The start colour was read before the delay begins, so a colour change made during the delay
    // is overwritten by the first update.
    return DelayedProgress(std::move(update), durationSeconds, CopyOf(curve), std::move(completion),
                           initialDelaySeconds);
}

}  // namespace Pim::Utils::AnimationExtensions
