/*
 * Runs a factory's routine inside an outer one that keeps the shared running flag up to date.
 */
#include "game/framework/ManagedCoroutine.h"

#include <utility>

namespace Pim::Utils {

ManagedCoroutine::ManagedCoroutine(engine::Component& owner, Factory factory)
    : runningBehaviour(owner), enumerator(std::move(factory)) {}

void ManagedCoroutine::Start() {
    if (state->IsRunning) {
        return;
    }
    engine::Component* owner = runningBehaviour.Get();
    if (owner == nullptr) {
        return;
    }
    state->Runner = owner->StartRoutine(Watch(state, enumerator));
}

void ManagedCoroutine::Stop() {
    if (!state->IsRunning) {
        return;
    }
    // The wrapped routine runs nested inside the outer one, so stopping the outer ends both.
    if (engine::Component* owner = runningBehaviour.Get()) {
        owner->StopRoutine(state->Runner);
    }
    // A stopped Watch does not reach its last line, so the flag is cleared here.
    state->Runner = {};
    state->IsRunning = false;
}

// Both parameters are taken by value and so live in the coroutine's frame, where they outlast the
// ManagedCoroutine that started it.
engine::Routine ManagedCoroutine::Watch(std::shared_ptr<State> state, Factory factory) {
    state->IsRunning = true;
    if (factory) {
        co_await factory();
    }
    state->IsRunning = false;
}

}  // namespace Pim::Utils
