#pragma once

// A small copyable value naming one started routine. It never dangles: once the routine has
// ended or was stopped, RoutineScheduler::IsRunning reads false for it, and Stop ignores it,
// even after the scheduler has reused the routine's slot for a new routine.

#include <cstdint>

namespace engine {

class RoutineScheduler;

class RoutineHandle {
public:
    // A handle that names no routine (what Start returns when it starts nothing).
    RoutineHandle() = default;

    // True for a default-made handle. A non-null handle may still name an ended routine:
    // ask RoutineScheduler::IsRunning.
    [[nodiscard]] bool IsNull() const { return generation == 0; }

    friend bool operator==(RoutineHandle, RoutineHandle) = default;

private:
    friend class RoutineScheduler;
    RoutineHandle(std::uint32_t index, std::uint32_t generation)
        : index(index), generation(generation) {}

    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 names no routine; live slots count from 1
};

}  // namespace engine
