#pragma once

#include <utility>

namespace engine {

// Runs `action` when the scope ends, also when it ends by an exception. Neither copied nor
// moved, so the action runs exactly once.
template <class Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : action(std::move(action)) {}
    ~ScopeExit() { action(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action action;
};

}  // namespace engine
