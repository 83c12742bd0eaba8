/*
 * Owns the engine's services and runs the frame. Step advances time, then drives the lifecycle,
 * routines and registered systems through fixed phases, and finishes with deferred destroys, scene
 * requests and the frame-ended event. The single instance publishes itself through a file-local
 * pointer, which other classes read with Current or CurrentOrNull. Pause and quit notices travel
 * separately, first to components and then to event listeners.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/core/routine/RoutineScheduler.h"

namespace engine {

namespace {
Engine* current = nullptr;

// A steady clock never runs backwards, so changes to the system time cannot disturb frame times.
std::function<double()> SteadyClock() {
    return [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration<double>(now).count();
    };
}
}  // namespace

Engine::Engine(EngineSettings settings)
    : time(settings.WallClockSeconds ? std::move(settings.WallClockSeconds) : SteadyClock(),
           settings.FixedDeltaSeconds, settings.MaximumDeltaSeconds,
           settings.MaxPhysicsStepsPerFrame),
      random(settings.RandomSeed),
      logSink(settings.LogSink ? std::move(settings.LogSink) : std::make_unique<StdErrLogSink>()) {
    assert(current == nullptr && "only one Engine may exist at a time");
    current = this;
    routines = std::make_unique<RoutineScheduler>(
        [this] { return time.Time(); },
        [](const RoutineError& error) { Log::Error("a routine failed: " + error.Message); });
    lifecycle = std::make_unique<detail::Lifecycle>(*this);
    scenes = std::make_unique<SceneManager>();
}

Engine::~Engine() {
    // Scenes go while current is still set, because component destructors find the lifecycle and
    // scheduler through it.
    scenes->UnloadAll();
    routines->StopAll();
    if (current == this) {
        current = nullptr;
    }
}

Engine& Engine::Current() {
    assert(current != nullptr && "no Engine is running");
    return *current;
}

Engine* Engine::CurrentOrNull() {
    return current;
}

void Engine::SetLogSink(std::unique_ptr<ILogSink> sink) {
    // A null sink selects the stderr one, so logSink is never left empty.
    logSink = sink ? std::move(sink) : std::make_unique<StdErrLogSink>();
}

void Engine::AddSystem(IEngineSystem& system) {
    if (std::find(systems.begin(), systems.end(), &system) == systems.end()) {
        // The list holds plain pointers and owns nothing: a system must be removed before it is
        // destroyed. Adding one twice has no effect.
        systems.push_back(&system);
    }
}

void Engine::RemoveSystem(IEngineSystem& system) {
    const auto at = std::find(systems.begin(), systems.end(), &system);
    if (at == systems.end()) {
        return;
    }
    // During a walk the entry is only blanked. Erasing index 1 of 3 would move the last system to
    // index 1, so the walk would skip it and then read past the end at index 2.
    if (systemsWalking > 0) {
        *at = nullptr;
    } else {
        systems.erase(at);
    }
}

template <class Call>
void Engine::ForEachSystem(Call&& call) {
    ++systemsWalking;
    // The count is fixed up front, so a system added by a call waits for the next walk. Indexing
    // stays valid if that addition reallocates the vector.
    const std::size_t count = systems.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (IEngineSystem* system = systems[i]) {
            call(*system);
        }
    }
    // Walks can nest; only the outermost one may compact the list, since an outer loop still
    // relies on its indices.
    if (--systemsWalking == 0) {
        std::erase(systems, nullptr);
    }
}

void Engine::Step(double frameSeconds) {
    if (stepping) {
        Log::Error("Engine::Step was called from inside a frame; the call is ignored");
        return;
    }
    stepping = true;

    time.BeginFrame(frameSeconds);
    routines->BeginFrame();
    lifecycle->RunStarts();

    int steps = 0;
    // The limit is tested first, so no step is begun that would not be run and ended. With a limit
    // of 5, the loop stops after the fifth pass without calling BeginFixedStep again.
    while (steps < time.MaxPhysicsStepsPerFrame() && time.BeginFixedStep()) {
        ++steps;
        lifecycle->RunFixedUpdates();
        const double stepSeconds = time.FixedDeltaTime();
        ForEachSystem([stepSeconds](IEngineSystem& system) { system.PhysicsStep(stepSeconds); });
        routines->ResumeFixedWaiters();
        time.EndFixedStep();
    }
    if (steps == time.MaxPhysicsStepsPerFrame()) {
        // Dropping the backlog keeps one slow frame from burdening later frames with ever more
        // physics steps.
        time.DropPhysicsBacklog();
    }

    // Input comes before the updates, so components react to it in the same frame.
    ForEachSystem([](IEngineSystem& system) { system.ProcessInput(); });
    lifecycle->RunUpdates();
    routines->ResumeFrameWaiters();
    const double frameDelta = time.DeltaTime();
    ForEachSystem([frameDelta](IEngineSystem& system) { system.Update(frameDelta); });
    lifecycle->RunLateUpdates();
    ForEachSystem([](IEngineSystem& system) { system.Draw(); });
    routines->ResumeEndOfFrameWaiters();
    lifecycle->RunDeferredDestroys(time.Time());
    // Scene changes come after every component, system and routine phase, so none of those is
    // under way when scenes are swapped.
    scenes->ProcessRequests(time.FrameCount());
    frameEnded.Invoke();

    stepping = false;
}

void Engine::DeliverToAll(const std::function<void(Component&)>& deliver) {
    // Collects references before calling anything, since a callback may create or destroy objects.
    // If the first callback disables the second component, the check below skips it; components
    // added meanwhile are not called.
    std::vector<Ref<Component>> order;
    for (GameObject* object : FindAllObjects(IncludeInactive::No)) {
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            order.emplace_back(&object->GetComponentAt(i));
        }
    }
    for (const Ref<Component>& ref : order) {
        if (Component* component = ref.Get();
            component != nullptr && component->IsActiveAndEnabled()) {
            deliver(*component);
        }
    }
}

void Engine::NotifyPause(bool paused) {
    DeliverToAll([paused](Component& component) { component.OnApplicationPause(paused); });
    pauseChanged.Invoke(paused);
}

void Engine::NotifyQuit() {
    DeliverToAll([](Component& component) { component.OnApplicationQuit(); });
    quitting.Invoke();
}

}  // namespace engine
