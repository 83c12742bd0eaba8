#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// The engine's clocks, all in seconds. Read through Engine::Current().Time().
//
// Game time is scaled by the time scale (0 halts it) and sampled once at the start of each
// frame, so every callback of a frame sees the same value. During a physics step Time() and
// DeltaTime() read the physics clock and the step length instead, so code that reads "game time"
// in FixedUpdate sees the time of that step. Unscaled time follows frame lengths unscaled; real
// time is read from the wall clock at the moment of the call.
class GameTime {
public:
    // Game time (the physics clock during a physics step).
    double Time() const { return inFixedStep ? FixedTime() : time; }
    // The scaled length of this frame (the step length during a physics step).
    double DeltaTime() const { return inFixedStep ? fixedDelta : delta; }
    double UnscaledTime() const { return unscaledTime; }
    double UnscaledDeltaTime() const { return unscaledDelta; }
    // Seconds of wall-clock time since the engine started, read now.
    double RealTimeSinceStartup() const;
    // Seconds on the wall clock (the injected clock in tests).
    double WallClockSeconds() const { return wallClock(); }

    double TimeScale() const { return timeScale; }
    // Negative values are clamped to 0. Takes effect from the next frame.
    void SetTimeScale(double scale);

    // Length of one physics step (default 0.02 s). Values not above 0 are ignored.
    double FixedDeltaTime() const { return fixedDelta; }
    void SetFixedDeltaTime(double seconds);
    // The physics clock: game time of the last physics step that ran.
    double FixedTime() const { return fixedBase + static_cast<double>(fixedSteps) * fixedDelta; }
    bool InFixedStep() const { return inFixedStep; }

    // Frames begun since the engine started (1 during the first frame).
    std::uint64_t FrameCount() const { return frameCount; }

    // The longest frame game time follows; a longer frame advances game time by this much only,
    // so a hitch cannot make the physics catch up without end.
    double MaximumDeltaTime() const { return maximumDelta; }
    int MaxPhysicsStepsPerFrame() const { return maxSteps; }

private:
    friend class Engine;

    GameTime(std::function<double()> wallClock, double fixedDeltaSeconds, double maximumDelta,
             int maxSteps);

    void BeginFrame(double frameSeconds);
    // Advances the physics clock by one step if it is due; false when game time is reached.
    bool BeginFixedStep();
    void EndFixedStep() { inFixedStep = false; }
    // After the cap on steps: drops the backlog so the physics clock stays within a step.
    void DropPhysicsBacklog();

    std::function<double()> wallClock;
    double startWall = 0.0;
    double time = 0.0;
    double delta = 0.0;
    double unscaledTime = 0.0;
    double unscaledDelta = 0.0;
    double timeScale = 1.0;
    double fixedDelta = 0.02;
    // The physics clock is fixedBase + fixedSteps * fixedDelta, so it does not drift by adding
    // the step length again and again.
    double fixedBase = 0.0;
    std::uint64_t fixedSteps = 0;
    double maximumDelta = 0.25;
    int maxSteps = 16;
    bool inFixedStep = false;
    std::uint64_t frameCount = 0;
};

}  // namespace engine
