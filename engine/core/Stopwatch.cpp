/*
 * Adds up the lengths of finished runs in `accumulated` and, while running, the time since
 * `startedAt`, so stopping and starting again continues the count. Readings come from the clock
 * given, else the current engine, else the steady clock.
 */
#include "engine/core/Stopwatch.h"

#include <chrono>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

Stopwatch::Stopwatch() = default;

Stopwatch::Stopwatch(std::function<double()> clockSeconds) : clock(std::move(clockSeconds)) {}

Stopwatch Stopwatch::StartNew() {
    Stopwatch stopwatch;
    stopwatch.Start();
    return stopwatch;
}

double Stopwatch::Now() const {
    if (clock) {
        return clock();
    }
    if (const Engine* engine = Engine::CurrentOrNull()) {
        return engine->Time().WallClockSeconds();
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

void Stopwatch::Start() {
    if (!running) {
        startedAt = Now();
        running = true;
    }
}

void Stopwatch::Stop() {
    if (running) {
        accumulated += Now() - startedAt;
        running = false;
    }
}

void Stopwatch::Reset() {
    running = false;
    accumulated = 0.0;
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

double Stopwatch::ElapsedSeconds() const {
    return accumulated + (running ? Now() - startedAt : 0.0);
}

std::int64_t Stopwatch::ElapsedMilliseconds() const {
    // The small addend absorbs rounding before the floor: 2.9999999999 becomes 3 rather than 2,
    // while 2.9 still gives 2.
    return static_cast<std::int64_t>(std::floor(ElapsedSeconds() * 1000.0 + 1e-9));
}

}  // namespace engine
