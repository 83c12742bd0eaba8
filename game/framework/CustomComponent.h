#pragma once

// CustomComponent: the base of the game's components. It adds tagged log messages, timed
// callbacks that run as routines owned by the component, and one-line animations of the
// component's own transform. It does no per-frame work of its own.
//
// Log format. Warnings and errors read "[" + object name + ":" + full type name + "] " + message,
// e.g. "[Gate:Pim.AI.TargetTag] x" (the full type name comes from the type registry), and carry
// a context object: the one given, or the component's own game object when none is given or the
// given one no longer exists. Debug messages read "[" + full type name + "] " + message.
//
// Development builds (PIM_DEVELOPMENT=1, the CMake option of the same name) compile in debug
// output and Assert. In a release build Log, LogPairs, LogEnumerable and Assert do nothing,
// whatever LogDebugMessages says; warnings and errors are always live.
//
// Warnings of every component are dropped while a WarningSuppressor exists. The switch is one
// process-wide flag, not a count: the end of an inner suppressor switches warnings back on even
// while an outer one is still alive. Errors are never suppressed.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <ranges>
#include <string>
#include <string_view>
#include <variant>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/core/routine/RoutineWaits.h"
#include "game/framework/AnimationExtensions.h"
#include "game/framework/CurveAndDuration.h"
#include "game/framework/LogValue.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Utils {

// How CallAfterRoutine waits each time: a frame (the default), seconds of game time, the next
// physics step, or the end of the frame.
using CallWait = std::variant<engine::NextFrame, engine::WaitSeconds, engine::NextFixedUpdate,
                              engine::EndOfFrame>;

class CustomComponent : public engine::Component {
public:
    // Enables this component's debug messages (development builds only). Designer-set.
    bool LogDebugMessages = false;

    // Silences the warnings of every component while it exists (see the top of this header).
    class [[nodiscard]] WarningSuppressor {
    public:
        WarningSuppressor();
        ~WarningSuppressor();
        WarningSuppressor(const WarningSuppressor&) = delete;
        WarningSuppressor& operator=(const WarningSuppressor&) = delete;
        WarningSuppressor(WarningSuppressor&&) = delete;
        WarningSuppressor& operator=(WarningSuppressor&&) = delete;
    };
    // A new suppressor for the extent of the caller's scope:
    //   { const auto quiet = SuppressWarnings(); ...work that may warn... }
    static WarningSuppressor SuppressWarnings() { return {}; }

    // ---- Logging: never fails ----
    void Warning(const LogValue& message, engine::Ref<engine::Object> context = {}) const;
    // The values joined with single spaces, a missing one written "null"; no context.
    void Warning(std::initializer_list<LogValue> values) const;
    void Error(const LogValue& message, engine::Ref<engine::Object> context = {}) const;
    void Error(std::initializer_list<LogValue> values) const;
    // Debug level, only with LogDebugMessages set.
    void Log(const LogValue& message, engine::Ref<engine::Object> context = {}) const;
    void Log(std::initializer_list<LogValue> values) const;
    // Key, value, key, value, ...: written "k1 = v1 - k2 = v2" (a missing value contributes
    // nothing). An odd number of values writes nothing. Debug level.
    void LogPairs(std::initializer_list<LogValue> values) const;
    // message + " " + each item as "'" + item + "'", separated by ", ". Debug level.
    template <std::ranges::input_range R>
    void LogEnumerable(const LogValue& message, const R& items) const {
#if PIM_DEVELOPMENT
        if (!LogDebugMessages) {
            return;
        }
        std::string text = message.TextOr("null") + " ";
        bool first = true;
        for (const auto& item : items) {
            if (!first) {
                text += ", ";
            }
            first = false;
            text += "'" + LogValue(item).TextOr("null") + "'";
        }
        WriteDebug(text, {});
#else
        static_cast<void>(message);
        static_cast<void>(items);
#endif
    }
    // Development builds: a false condition is logged as an error in the tagged format (the
    // game carries on). Release builds: nothing.
    void Assert(bool condition, std::string_view message = "Assertion failed",
                engine::Ref<engine::Object> context = {}) const;

    // ---- Timed callbacks ----
    // Each runs as a routine owned by this component and is lost, never made, when the component
    // is disabled or destroyed first. There is no handle: nothing else cancels them.
    // The first three do nothing at all unless the component is active and enabled now.
    void CallAfter(float seconds, std::function<void()> callback);
    void CallAfterFrames(int frames, std::function<void()> callback);
    void CallAfterFixedUpdates(int steps, std::function<void()> callback);
    // At the end of this frame (of the next one when asked during the end-of-frame pass).
    void CallAtEndOfFrame(std::function<void()> callback);
    // The routine behind all four: waits `count` times by `wait`, then calls `callback` once. A
    // count of 0 or less calls it at once, inside the starting call.
    static engine::Routine CallAfterRoutine(int count, std::function<void()> callback,
                                            CallWait wait = {});

    // ---- Animations of this component's own transform ----
    // Each builds the AnimationExtensions routine of the same name, starts it on this component
    // and returns its handle (null when the component cannot run routines).
    engine::RoutineHandle Animate(UpdateFunction update, const CurveAndDuration& animation,
                                  CompletionFunction completion = {});
    engine::RoutineHandle Animate(UpdateFunction update, float durationSeconds,
                                  const engine::AnimationCurve* curve = nullptr,
                                  CompletionFunction completion = {});
    engine::RoutineHandle AnimationCoroutine(UpdateFunction update, float durationSeconds,
                                             const engine::AnimationCurve* curve = nullptr,
                                             CompletionFunction completion = {});
    engine::RoutineHandle AnimateRotation(const glm::quat& target,
                                          const CurveAndDuration* animation = nullptr,
                                          CompletionFunction completion = {});
    engine::RoutineHandle AnimateRotation(const engine::Transform& target,
                                          const CurveAndDuration* animation = nullptr,
                                          CompletionFunction completion = {});
    engine::RoutineHandle AnimateLocalRotation(const glm::quat& target,
                                               const CurveAndDuration* animation = nullptr,
                                               CompletionFunction completion = {});
    engine::RoutineHandle AnimatePosition(const glm::vec3& target,
                                          const CurveAndDuration* animation = nullptr,
                                          CompletionFunction completion = {});
    engine::RoutineHandle AnimatePosition(const engine::Transform& target,
                                          const CurveAndDuration* animation = nullptr,
                                          CompletionFunction completion = {});
    engine::RoutineHandle AnimateLocalPosition(const glm::vec3& target,
                                               const CurveAndDuration* animation = nullptr,
                                               CompletionFunction completion = {});
    engine::RoutineHandle AnimateLocalScale(const glm::vec3& target,
                                            const CurveAndDuration* animation = nullptr,
                                            CompletionFunction completion = {});
    engine::RoutineHandle AnimatePositionX(float target,
                                           const CurveAndDuration* animation = nullptr,
                                           CompletionFunction completion = {});
    engine::RoutineHandle AnimatePositionY(float target,
                                           const CurveAndDuration* animation = nullptr,
                                           CompletionFunction completion = {});
    engine::RoutineHandle AnimatePositionZ(float target,
                                           const CurveAndDuration* animation = nullptr,
                                           CompletionFunction completion = {});

    // GetOrAddComponent<T>() comes from engine::Component: the T on this object, added when
    // there is none.

    static void Reflect(engine::TypeBuilder<CustomComponent>& type);

protected:
    // "[" + object name + ":" + full type name + "] ".
    std::string LogPrefix() const;
    void WriteDebug(const std::string& message, engine::Ref<engine::Object> context) const;

private:
    engine::Object* ContextOrSelf(const engine::Ref<engine::Object>& context) const;
    bool CanSchedule() const;

    static bool suppressWarnings;
};

}  // namespace Pim::Utils
