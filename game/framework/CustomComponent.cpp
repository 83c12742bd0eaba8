/*
 * Implements the base component's logging, delayed callbacks and transform animations. Log calls
 * turn their values into one text, add a tag and pass it to the engine log with a context object.
 * Delayed callbacks share one coroutine that differs only in its count and kind of wait. The
 * animation methods build a routine elsewhere and start it here, which ties its life to this
 * component. The only state shared between components is the static flag that silences warnings.
 */
#include "game/framework/CustomComponent.h"

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace Pim::Utils {

// Static, so one suppressor anywhere affects each component in the process. It is a plain bool
// with no synchronisation of its own.
bool CustomComponent::suppressWarnings = false;

namespace {

// Puts the space before each value except the first, so there is none at either end: "a", a
// missing value and "b" give "a null b". An empty list gives an empty text.
std::string Joined(std::initializer_list<LogValue> values) {
    std::string text;
    bool first = true;
    for (const LogValue& value : values) {
        if (!first) {
            text += ' ';
        }
        first = false;
        text += value.TextOr("null");
    }
    return text;
}

}  // namespace

CustomComponent::WarningSuppressor::WarningSuppressor() {
    suppressWarnings = true;
}

CustomComponent::WarningSuppressor::~WarningSuppressor() {
    suppressWarnings = false;
}

// The type name is looked up from the object itself, so code in this base class still prints the
// name registered for the derived component.
std::string CustomComponent::LogPrefix() const {
    const std::string typeName = engine::TypeRegistry::Instance().NameOf(*this);
    std::string prefix;
    // The 4 covers the bracket, the colon, the closing bracket and the space.
    // "[Gate:Pim.AI.TargetTag] " needs 4 + 16 + 4 = 24 characters.
    prefix.reserve(ObjectName().size() + typeName.size() + 4);
    prefix += '[';
    prefix += ObjectName();
    prefix += ':';
    prefix += typeName;
    prefix += "] ";
    return prefix;
}

// Get() gives null both for an empty reference and for an object that is gone, so one test covers
// both cases.
engine::Object* CustomComponent::ContextOrSelf(const engine::Ref<engine::Object>& context) const {
    if (engine::Object* given = context.Get()) {
        return given;
    }
    return &GetGameObject();
}

void CustomComponent::Warning(const LogValue& message, engine::Ref<engine::Object> context) const {
    // Tested before the prefix is built, so a silenced warning costs no type lookup.
    if (suppressWarnings) {
        return;
    }
    engine::Log::Warning(LogPrefix() + message.TextOr("null"), ContextOrSelf(context));
}

// Goes through the single-message overload, which keeps the suppression test in one place. The
// values are joined before that test, even when the result is then dropped.
void CustomComponent::Warning(std::initializer_list<LogValue> values) const {
    Warning(LogValue(Joined(values)));
}

// Does not look at suppressWarnings, so errors get through while a suppressor is alive.
void CustomComponent::Error(const LogValue& message, engine::Ref<engine::Object> context) const {
    engine::Log::Error(LogPrefix() + message.TextOr("null"), ContextOrSelf(context));
}

void CustomComponent::Error(std::initializer_list<LogValue> values) const {
    Error(LogValue(Joined(values)));
}

// Does not test LogDebugMessages itself: callers must do so first, as Log and LogPairs do. The tag
// leaves out the object name, so it is built here and not by LogPrefix.
void CustomComponent::WriteDebug(const std::string& message,
                                 engine::Ref<engine::Object> context) const {
#if PIM_DEVELOPMENT
    engine::Log::Debug("[" + engine::TypeRegistry::Instance().NameOf(*this) + "] " + message,
                       ContextOrSelf(context));
#else
    // The casts mark the parameters as used, which avoids unused-parameter warnings in builds that
    // compile the body out.
    static_cast<void>(message);
    static_cast<void>(context);
#endif
}

void CustomComponent::Log(const LogValue& message, engine::Ref<engine::Object> context) const {
#if PIM_DEVELOPMENT
    if (LogDebugMessages) {
        WriteDebug(message.TextOr("null"), std::move(context));
    }
#else
    static_cast<void>(message);
    static_cast<void>(context);
#endif
}

void CustomComponent::Log(std::initializer_list<LogValue> values) const {
#if PIM_DEVELOPMENT
    // Checked before Joined runs, so a component with debug messages off builds no text.
    if (LogDebugMessages) {
        WriteDebug(Joined(values), {});
    }
#else
    static_cast<void>(values);
#endif
}

// For example "hp", 3, "mp" and a missing value give "hp = 3 - mp = ": the separator goes before
// each pair but the first, and the missing value leaves its place empty.
void CustomComponent::LogPairs(std::initializer_list<LogValue> values) const {
#if PIM_DEVELOPMENT
    // The even count is what makes value[1] below a valid read for the last pair.
    if (!LogDebugMessages || values.size() % 2 != 0) {
        return;
    }
    std::string text;
    const LogValue* value = values.begin();
    for (std::size_t pair = 0; pair < values.size() / 2; ++pair, value += 2) {
        if (pair > 0) {
            text += " - ";
        }
        text += value[0].TextOr("") + " = " + value[1].TextOr("");
    }
    WriteDebug(text, {});
#else
    static_cast<void>(values);
#endif
}

// Reports through Error, so a failed condition is logged even with LogDebugMessages off or
// warnings suppressed. This is a function and not a macro, so callers evaluate the condition in
// release builds too; it must not be costly there.
void CustomComponent::Assert(bool condition, std::string_view message,
                             engine::Ref<engine::Object> context) const {
#if PIM_DEVELOPMENT
    if (!condition) {
        Error(LogValue(message), std::move(context));
    }
#else
    static_cast<void>(condition);
    static_cast<void>(message);
    static_cast<void>(context);
#endif
}

// ---- Timed callbacks ----

bool CustomComponent::CanSchedule() const {
    // The engine runs routines only on components that are active and enabled; asking it for
    // more would log a warning and still drop the callback.
    return IsActiveAndEnabled();
}

// A single wait of the whole time, hence the count of 1. If the component cannot schedule now, the
// callback is discarded without a message.
void CustomComponent::CallAfter(float seconds, std::function<void()> callback) {
    if (CanSchedule()) {
        StartRoutine(CallAfterRoutine(1, std::move(callback), engine::WaitSeconds{seconds}));
    }
}

// The count is the number of frame waits: 3 resumes on three successive frames and then calls
// back.
void CustomComponent::CallAfterFrames(int frames, std::function<void()> callback) {
    if (CanSchedule()) {
        StartRoutine(CallAfterRoutine(frames, std::move(callback), engine::NextFrame{}));
    }
}

void CustomComponent::CallAfterFixedUpdates(int steps, std::function<void()> callback) {
    if (CanSchedule()) {
        StartRoutine(CallAfterRoutine(steps, std::move(callback), engine::NextFixedUpdate{}));
    }
}

// Skips the CanSchedule test the other three make, so on an inactive or disabled component the
// request still reaches the engine, which logs its warning and drops the callback.
void CustomComponent::CallAtEndOfFrame(std::function<void()> callback) {
    StartRoutine(CallAfterRoutine(1, std::move(callback), engine::EndOfFrame{}));
}

// A coroutine keeps its by-value parameters in its own frame, so callback and wait outlive the
// call that started it. Taking them by reference could leave them dangling after the first
// suspension.
engine::Routine CustomComponent::CallAfterRoutine(int count, std::function<void()> callback,
                                                  CallWait wait) {
    for (int i = 0; i < count; ++i) {
        // The pointer refers to the routine's own copy of wait, so it stays valid while suspended.
        // Each pass waits the full time again: a count of 2 with 0.5 seconds waits twice.
        if (const auto* seconds = std::get_if<engine::WaitSeconds>(&wait)) {
            co_await *seconds;
        } else if (std::holds_alternative<engine::NextFixedUpdate>(wait)) {
            co_await engine::NextFixedUpdate{};
        } else if (std::holds_alternative<engine::EndOfFrame>(wait)) {
            co_await engine::EndOfFrame{};
        } else {
            // NextFrame is the variant's first alternative, so a default-constructed wait ends up
            // here.
            co_await engine::NextFrame{};
        }
    }
    // Calling an empty std::function would throw, so an empty callback just lets the routine
    // finish.
    if (callback) {
        callback();
    }
}

// ---- Animations of the own transform ----

engine::RoutineHandle CustomComponent::Animate(UpdateFunction update,
                                               const CurveAndDuration& animation,
                                               CompletionFunction completion) {
    // The animation is a reference here, so the pointer passed on is never null, unlike in the
    // transform animations below, which accept null and forward it as it is.
    return StartRoutine(
        AnimationExtensions::Animate(std::move(update), &animation, std::move(completion)));
}

engine::RoutineHandle CustomComponent::Animate(UpdateFunction update, float durationSeconds,
                                               const engine::AnimationCurve* curve,
                                               CompletionFunction completion) {
    return StartRoutine(AnimationExtensions::Animate(std::move(update), durationSeconds, curve,
                                                     std::move(completion)));
}

engine::RoutineHandle CustomComponent::AnimationCoroutine(UpdateFunction update,
                                                          float durationSeconds,
                                                          const engine::AnimationCurve* curve,
                                                          CompletionFunction completion) {
    return StartRoutine(AnimationExtensions::AnimationCoroutine(std::move(update), durationSeconds,
                                                                curve, std::move(completion)));
}

// The pattern for the methods below: GetTransform() supplies the transform to move, the caller
// supplies only the goal, and completion is moved because it is not needed here again.
engine::RoutineHandle CustomComponent::AnimateRotation(const glm::quat& target,
                                                       const CurveAndDuration* animation,
                                                       CompletionFunction completion) {
    return StartRoutine(AnimationExtensions::AnimateRotation(GetTransform(), target, animation,
                                                             std::move(completion)));
}

// Hands on the target Transform itself and not a rotation read from it now.
engine::RoutineHandle CustomComponent::AnimateRotation(const engine::Transform& target,
                                                       const CurveAndDuration* animation,
                                                       CompletionFunction completion) {
    return StartRoutine(AnimationExtensions::AnimateRotation(GetTransform(), target, animation,
                                                             std::move(completion)));
}

engine::RoutineHandle CustomComponent::AnimateLocalRotation(const glm::quat& target,
                                                            const CurveAndDuration* animation,
                                                            CompletionFunction completion) {
    return StartRoutine(AnimationExtensions::AnimateLocalRotation(GetTransform(), target, animation,
                                                                  std::move(completion)));
}

engine::RoutineHandle CustomComponent::AnimatePosition(const glm::vec3& target,
                                                       const CurveAndDuration* animation,
                                                       CompletionFunction completion) {
    return StartRoutine(AnimationExtensions::AnimatePosition(GetTransform(), target, animation,
                                                             std::move(completion)));
}

engine::RoutineHandle CustomComponent::AnimatePosition(const engine::Transform& target,
                                                       const CurveAndDuration* animation,
                                                       CompletionFunction completion) {
    return StartRoutine(AnimationExtensions::AnimatePosition(GetTransform(), target, animation,
                                                             std::move(completion)));
}

engine::RoutineHandle CustomComponent::AnimateLocalPosition(const glm::vec3& target,
                                                            const CurveAndDuration* animation,
                                                            CompletionFunction completion) {
    return StartRoutine(AnimationExtensions::AnimateLocalPosition(GetTransform(), target, animation,
                                                                  std::move(completion)));
}

engine::RoutineHandle CustomComponent::AnimateLocalScale(const glm::vec3& target,
                                                         const CurveAndDuration* animation,
                                                         CompletionFunction completion) {
    return StartRoutine(AnimationExtensions::AnimateLocalScale(GetTransform(), target, animation,
                                                               std::move(completion)));
}

engine::RoutineHandle CustomComponent::AnimatePositionX(float target,
                                                        const CurveAndDuration* animation,
                                                        CompletionFunction completion) {
    return StartRoutine(AnimationExtensions::AnimatePositionX(GetTransform(), target, animation,
                                                              std::move(completion)));
}

engine::RoutineHandle CustomComponent::AnimatePositionY(float target,
                                                        const CurveAndDuration* animation,
                                                        CompletionFunction completion) {
    return StartRoutine(AnimationExtensions::AnimatePositionY(GetTransform(), target, animation,
                                                              std::move(completion)));
}

engine::RoutineHandle CustomComponent::AnimatePositionZ(float target,
                                                        const CurveAndDuration* animation,
                                                        CompletionFunction completion) {
    return StartRoutine(AnimationExtensions::AnimatePositionZ(GetTransform(), target, animation,
                                                              std::move(completion)));
}

// Only the per-component debug switch is exposed to content. The warning flag is static and
// belongs to no single component, so it is left out.
void CustomComponent::Reflect(engine::TypeBuilder<CustomComponent>& type) {
    type.Name("Pim.Utils.CustomComponent")
        .Field("LogDebugMessages", &CustomComponent::LogDebugMessages);
}

}  // namespace Pim::Utils
