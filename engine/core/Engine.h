#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameTime.h"
#include "engine/core/IEngineSystem.h"
#include "engine/core/Log.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Singleton.h"

namespace engine {

class Component;
class RoutineScheduler;
namespace detail {
class Lifecycle;
}

struct EngineSettings {
    // Length of one physics step, seconds.
    double FixedDeltaSeconds = 0.02;
    // Longest frame that game time follows, seconds (see GameTime::MaximumDeltaTime).
    double MaximumDeltaSeconds = 0.25;
    // Most physics steps one frame runs; the backlog beyond is dropped.
    int MaxPhysicsStepsPerFrame = 16;
    // The wall clock in seconds; empty: the process's steady clock. Tests inject a manual one.
    std::function<double()> WallClockSeconds;
    // Where log entries go; null: standard error.
    std::unique_ptr<ILogSink> LogSink;
    // Seed of the shared random generator (the app seeds it from the clock).
    std::uint64_t RandomSeed = 0x5EEDU;
};

// The one process-wide engine: owns the scenes, the clocks, the routine scheduler, the shared
// random generator and the log sink, and runs the frame loop. Exactly one exists at a time (made
// by the app or by a test fixture); its destructor destroys every scene with callbacks.
//
// Step(frameSeconds) runs one frame, in this order:
//   1. start-up: Start of components that became active and enabled since the last frame
//      (repeated until no new ones appear);
//   2. zero or more physics steps, while the physics clock is a whole step behind game time (at
//      most MaxPhysicsStepsPerFrame); each step: FixedUpdate callbacks, every system's
//      PhysicsStep (the physics worlds and their notifications), then routines waiting for the
//      physics step;
//   3. every system's ProcessInput;
//   4. Update callbacks;
//   5. routines waiting for a frame, for seconds or for a condition;
//   6. every system's Update (navigation agents move);
//   7. LateUpdate callbacks;
//   8. every system's Draw;
//   9. routines waiting for the end of the frame;
//  10. deferred destroys that are due (disable, then destroy callbacks);
//  11. scene loads and unloads requested in earlier frames;
//  12. FrameEnded (services flush here, e.g. the preference store).
// A callback that adds a component or an object, or destroys one, during any phase is safe: lists
// are re-read, and new components take part from the next frame's start-up.
class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine. Asserts when there is none; CurrentOrNull does not.
    static Engine& Current();
    static Engine* CurrentOrNull();

    // Runs one frame of `frameSeconds` of unscaled time (negative counts as 0). The wall clock is
    // not touched: real time is whatever the clock says.
    void Step(double frameSeconds);

    GameTime& Time() { return time; }
    const GameTime& Time() const { return time; }
    SceneManager& Scenes() { return *scenes; }
    RandomGenerator& Random() { return random; }
    RoutineScheduler& Routines() { return *routines; }

    ILogSink& LogSink() { return *logSink; }
    void SetLogSink(std::unique_ptr<ILogSink> sink);

    // Systems plugged into the frame (see IEngineSystem.h). Adding one twice has no effect.
    void AddSystem(IEngineSystem& system);
    void RemoveSystem(IEngineSystem& system);

    // The app went to the background (true) or came back (false): OnApplicationPause on every
    // active and enabled component, in search order, then PauseChanged.
    void NotifyPause(bool paused);
    // The app is closing: OnApplicationQuit on every active and enabled component, then Quitting.
    void NotifyQuit();

    // Raised at the very end of each frame.
    Event<>& FrameEnded() { return frameEnded; }
    Event<bool>& PauseChanged() { return pauseChanged; }
    Event<>& Quitting() { return quitting; }

private:
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class ActivationBatch;
    friend class detail::Lifecycle;
    friend bool detail::KeepFirstInstance(std::type_index, Component&, DuplicatePolicy);
    friend Component* detail::FirstInstance(std::type_index);
    friend void Destroy(Object& target, float delaySeconds);
    friend void DestroyImmediate(Object& target);

    template <class Call>
    void ForEachSystem(Call&& call);
    void DeliverToAll(const std::function<void(Component&)>& deliver);

    GameTime time;
    RandomGenerator random;
    std::unique_ptr<ILogSink> logSink;
    std::unique_ptr<RoutineScheduler> routines;
    std::unique_ptr<detail::Lifecycle> lifecycle;
    std::unique_ptr<SceneManager> scenes;
    std::vector<IEngineSystem*> systems;  // null where one was removed during a walk
    int systemsWalking = 0;
    bool stepping = false;
    std::unordered_map<std::type_index, Ref<Component>> singletons;
    Event<> frameEnded;
    Event<bool> pauseChanged;
    Event<> quitting;
};

}  // namespace engine
