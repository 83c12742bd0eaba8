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

float Evaluate(const OptionalCurve& curve, float progress) {
    return curve.has_value() ? curve->Evaluate(progress) : progress;
}

OptionalCurve CopyOf(const engine::AnimationCurve* curve) {
    return curve != nullptr ? OptionalCurve(*curve) : std::nullopt;
}

const CurveAndDuration& OrDefault(const CurveAndDuration* animation) {
    return animation != nullptr ? *animation : DefaultAnimation();
}

// Everything is taken by value: the routine's frame owns its copies for its whole life.
engine::Routine BasicProgress(UpdateFunction update, float duration, OptionalCurve curve,
                              CompletionFunction completion) {
    if (duration > 0.0F) {
        const double start = GameTime();
        double elapsed = 0.0;
        while (elapsed < duration) {
            update(Evaluate(curve, static_cast<float>(elapsed / duration)));
            co_await engine::NextFrame{};
            elapsed = GameTime() - start;
        }
    }
    update(Evaluate(curve, 1.0F));
    if (completion) {
        completion();
    }
}

engine::Routine DelayedProgress(UpdateFunction update, float duration, OptionalCurve curve,
                                CompletionFunction completion, float delay) {
    if (delay > 0.0F) {
        co_await engine::WaitSeconds{delay};
    }
    if (duration > 0.0F) {
        const double start = GameTime();
        double elapsed = 0.0;
        while (elapsed <= duration) {
            update(Evaluate(curve, static_cast<float>(elapsed / duration)));
            co_await engine::NextFrame{};
            elapsed = GameTime() - start;
        }
    }
    update(Evaluate(curve, 1.0F));
    if (completion) {
        completion();
    }
}

// An update that writes `apply(transform, t)` while the transform lives.
template <class Apply>
UpdateFunction OnTransform(engine::Transform& transform, Apply apply) {
    return [handle = engine::Ref<engine::Transform>(transform), apply](float t) mutable {
        if (engine::Transform* live = handle.Get()) {
            apply(*live, t);
        }
    };
}

engine::Routine AnimateAxis(engine::Transform& transform, int axis, float target,
                            const CurveAndDuration* animation, CompletionFunction completion) {
    const float start = transform.Position()[axis];
    return Animate(OnTransform(transform,
                               [axis, start, target](engine::Transform& live, float t) {
                                   glm::vec3 position = live.Position();
                                   position[axis] = engine::math::LerpUnclamped(start, target, t);
                                   live.SetPosition(position);
                               }),
                   animation, std::move(completion));
}

}  // namespace

const CurveAndDuration& DefaultAnimation() {
    static const CurveAndDuration animation;
    return animation;
}

engine::Routine Animate(UpdateFunction update, const CurveAndDuration* animation,
                        CompletionFunction completion) {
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

engine::Routine AnimationCoroutine(UpdateFunction update, float durationSeconds,
                                   const engine::AnimationCurve* curve,
                                   CompletionFunction completion, float initialDelaySeconds) {
    return DelayedProgress(std::move(update), durationSeconds, CopyOf(curve), std::move(completion),
                           initialDelaySeconds);
}

engine::Routine AnimatePosition(engine::Transform& transform, const glm::vec3& target,
                                const CurveAndDuration* animation, CompletionFunction completion) {
    const glm::vec3 start = transform.Position();
    return Animate(OnTransform(transform,
                               [start, target](engine::Transform& live, float t) {
                                   live.SetPosition(engine::math::LerpUnclamped(start, target, t));
                               }),
                   animation, std::move(completion));
}

engine::Routine AnimatePosition(engine::Transform& transform, const engine::Transform& target,
                                const CurveAndDuration* animation, CompletionFunction completion) {
    const glm::vec3 start = transform.Position();
    return Animate(
        OnTransform(transform,
                    [start, goal = engine::Ref<const engine::Transform>(&target),
                     last = target.Position()](engine::Transform& live, float t) mutable {
                        if (const engine::Transform* moving = goal.Get()) {
                            last = moving->Position();
                        }
                        live.SetPosition(engine::math::LerpUnclamped(start, last, t));
                    }),
        animation, std::move(completion));
}

engine::Routine AnimateLocalPosition(engine::Transform& transform, const glm::vec3& target,
                                     const CurveAndDuration* animation,
                                     CompletionFunction completion) {
    const glm::vec3 start = transform.LocalPosition();
    return Animate(
        OnTransform(transform,
                    [start, target](engine::Transform& live, float t) {
                        live.SetLocalPosition(engine::math::LerpUnclamped(start, target, t));
                    }),
        animation, std::move(completion));
}

engine::Routine AnimateLocalScale(engine::Transform& transform, const glm::vec3& target,
                                  const CurveAndDuration* animation,
                                  CompletionFunction completion) {
    const glm::vec3 start = transform.LocalScale();
    return Animate(
        OnTransform(transform,
                    [start, target](engine::Transform& live, float t) {
                        live.SetLocalScale(engine::math::LerpUnclamped(start, target, t));
                    }),
        animation, std::move(completion));
}

engine::Routine AnimateRotation(engine::Transform& transform, const glm::quat& target,
                                const CurveAndDuration* animation, CompletionFunction completion) {
    const glm::quat start = transform.Rotation();
    return Animate(OnTransform(transform,
                               [start, target](engine::Transform& live, float t) {
                                   live.SetRotation(engine::math::SlerpUnclamped(start, target, t));
                               }),
                   animation, std::move(completion));
}

engine::Routine AnimateRotation(engine::Transform& transform, const engine::Transform& target,
                                const CurveAndDuration* animation, CompletionFunction completion) {
    const glm::quat start = transform.Rotation();
    return Animate(
        OnTransform(transform,
                    [start, goal = engine::Ref<const engine::Transform>(&target),
                     last = target.Rotation()](engine::Transform& live, float t) mutable {
                        if (const engine::Transform* turning = goal.Get()) {
                            last = turning->Rotation();
                        }
                        live.SetRotation(engine::math::SlerpUnclamped(start, last, t));
                    }),
        animation, std::move(completion));
}

engine::Routine AnimateLocalRotation(engine::Transform& transform, const glm::quat& target,
                                     const CurveAndDuration* animation,
                                     CompletionFunction completion) {
    const glm::quat start = transform.LocalRotation();
    return Animate(
        OnTransform(transform,
                    [start, target](engine::Transform& live, float t) {
                        live.SetLocalRotation(engine::math::SlerpUnclamped(start, target, t));
                    }),
        animation, std::move(completion));
}

engine::Routine AnimatePositionX(engine::Transform& transform, float target,
                                 const CurveAndDuration* animation, CompletionFunction completion) {
    return AnimateAxis(transform, 0, target, animation, std::move(completion));
}

engine::Routine AnimatePositionY(engine::Transform& transform, float target,
                                 const CurveAndDuration* animation, CompletionFunction completion) {
    return AnimateAxis(transform, 1, target, animation, std::move(completion));
}

engine::Routine AnimatePositionZ(engine::Transform& transform, float target,
                                 const CurveAndDuration* animation, CompletionFunction completion) {
    return AnimateAxis(transform, 2, target, animation, std::move(completion));
}

engine::Routine AnimateColor(ColorTarget label, const engine::Color& target, float durationSeconds,
                             const engine::AnimationCurve* curve, CompletionFunction completion,
                             float initialDelaySeconds) {
    const engine::Color start = label.Owner ? label.Read() : engine::Color();
    UpdateFunction update = [owner = std::move(label.Owner), write = std::move(label.Write), start,
                             target](float t) {
        if (owner) {
            write(engine::math::LerpUnclamped(start, target, t));
        }
    };
    return DelayedProgress(std::move(update), durationSeconds, CopyOf(curve), std::move(completion),
                           initialDelaySeconds);
}

}  // namespace Pim::Utils::AnimationExtensions
