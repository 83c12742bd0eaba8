#pragma once

// What a routine can wait for between its steps. Each is a plain value, written inside a
// routine as `co_await engine::NextFrame{};`. The scheduler decides when the wait is over;
// see RoutineScheduler.h for which pass of the frame resumes which kind.

#include <functional>

namespace engine {

// Resumes in the next frame's routine pass (after that frame's per-frame update), wherever
// in this frame it is awaited. Awaited n times in a row, it resumes n frames later.
struct NextFrame {};

// Resumes in the first frame pass of a later frame at which the scheduler's game-time clock
// reads at least the time of the await plus Seconds (less a microsecond, so that sixty frames of
// 1/60 s make exactly one second despite rounding). Game time is scaled, so a time scale of
// 0 holds the routine. Zero or negative seconds wait for the next frame, never for no time.
struct WaitSeconds {
    double Seconds = 0.0;
};

// Resumes right after the next physics step's own callbacks: awaited during those callbacks,
// right after them in the same step. A frame without a physics step does not resume it; a
// frame with two resumes a routine that waits again once per step.
struct NextFixedUpdate {};

// Resumes at the end of the current frame, after drawing. Awaited during the end-of-frame
// pass itself (or after it), it resumes at the end of the next frame.
struct EndOfFrame {};

// Resumes in the first frame pass in which Predicate returns true. The predicate is first
// asked in the next frame's pass (not at the await), then once per frame.
// An empty predicate counts as true. A predicate that throws ends the routine like an
// exception escaping the routine.
struct WaitUntil {
    std::function<bool()> Predicate;
};

}  // namespace engine
