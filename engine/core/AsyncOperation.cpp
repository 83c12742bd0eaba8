/*
 * Waits for completion by polling a shared flag once per frame.
 */
#include "engine/core/AsyncOperation.h"

#include "engine/core/routine/Routine.h"

namespace engine {

AsyncOperation::AsyncOperation() : state(std::make_shared<State>()) {
    state->Done = true;
}

Routine AsyncOperation::Wait() const {
    return WaitFor(state);
}

// Takes the state by value, so the coroutine frame keeps it alive after the operation is gone.
Routine AsyncOperation::WaitFor(std::shared_ptr<State> state) {
    while (!state->Done) {
        co_await NextFrame{};
    }
}

}  // namespace engine
