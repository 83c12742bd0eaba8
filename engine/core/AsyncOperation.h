#pragma once

#include <memory>
#include <utility>

namespace engine {

class Routine;
class Scene;

// The progress of a scene load or unload started in one frame and finished in a later one.
// Copies share one state. Poll IsDone() once per frame, or `co_await operation.Wait();` inside a
// routine.
class AsyncOperation {
public:
    // An operation that is already done (what a refused request returns).
    AsyncOperation();

    bool IsDone() const { return state->Done; }
    // 0 until the operation finishes, then 1.
    float Progress() const { return state->Done ? 1.0F : 0.0F; }
    // The loaded scene once a load is done (valid while that scene stays loaded); null for
    // unloads and for loads that made no scene (an unknown name).
    Scene* LoadedScene() const { return state->Result; }
    // A routine that ends in the first frame pass in which the operation is done.
    Routine Wait() const;

private:
    friend class SceneManager;
    struct State {
        bool Done = false;
        Scene* Result = nullptr;
    };
    explicit AsyncOperation(std::shared_ptr<State> state) : state(std::move(state)) {}
    static Routine WaitFor(std::shared_ptr<State> state);

    std::shared_ptr<State> state;
};

}  // namespace engine
