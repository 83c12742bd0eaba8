#pragma once

#include <functional>

namespace engine::testing {

// A wall clock that moves only when told to, for repeatable runs. Its Function() reads it and
// stays valid as long as the clock lives.
class ManualClock {
public:
    explicit ManualClock(double startSeconds = 0.0) : now(startSeconds) {}

    double Now() const { return now; }
    void Advance(double seconds);
    void Set(double seconds) { now = seconds; }
    std::function<double()> Function() const;

private:
    double now;
};

}  // namespace engine::testing
