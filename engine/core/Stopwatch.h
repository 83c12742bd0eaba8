#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Measures wall-clock time in milliseconds. By default it reads the current engine's wall clock
// (so it follows the injected clock in tests), or the steady clock when no engine runs.
class Stopwatch {
public:
    Stopwatch();
    // Reads `clockSeconds` instead.
    explicit Stopwatch(std::function<double()> clockSeconds);

    static Stopwatch StartNew();

    void Start();  // no effect while running
    void Stop();   // no effect while stopped
    void Reset();  // stops and clears
    void Restart();
    bool IsRunning() const { return running; }
    // Whole milliseconds measured so far (also while running).
    std::int64_t ElapsedMilliseconds() const;
    double ElapsedSeconds() const;

private:
    double Now() const;

    std::function<double()> clock;
    double startedAt = 0.0;
    double accumulated = 0.0;
    bool running = false;
};

}  // namespace engine
