#include "engine/core/GameTime.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Physics steps are due when the clock is within this much of game time, so steps that should
// land exactly on a frame boundary (0.02 s steps, 1/60 s frames) are not lost to rounding.
constexpr double STEP_TOLERANCE_SECONDS = 1e-7;
}  // namespace

GameTime::GameTime(std::function<double()> wallClock, double fixedDeltaSeconds, double maximumDelta,
                   int maxSteps)
    : wallClock(std::move(wallClock)),
      fixedDelta(fixedDeltaSeconds > 0.0 ? fixedDeltaSeconds : 0.02),
      maximumDelta(maximumDelta > 0.0 ? maximumDelta : 0.25),
      maxSteps(std::max(maxSteps, 1)) {
    startWall = this->wallClock();
}

double GameTime::RealTimeSinceStartup() const {
    return wallClock() - startWall;
}

void GameTime::SetTimeScale(double scale) {
    timeScale = scale > 0.0 ? scale : 0.0;
}

void GameTime::SetFixedDeltaTime(double seconds) {
    if (!(seconds > 0.0)) {
        return;
    }
    fixedBase = FixedTime();
    fixedSteps = 0;
    fixedDelta = seconds;
}

void GameTime::BeginFrame(double frameSeconds) {
    const double frame = frameSeconds > 0.0 ? frameSeconds : 0.0;  // also turns NaN into 0
    ++frameCount;
    unscaledDelta = frame;
    unscaledTime += frame;
    delta = std::min(frame, maximumDelta) * timeScale;
    time += delta;
}

bool GameTime::BeginFixedStep() {
    const double next = fixedBase + static_cast<double>(fixedSteps + 1) * fixedDelta;
    if (next > time + STEP_TOLERANCE_SECONDS) {
        return false;
    }
    ++fixedSteps;
    inFixedStep = true;
    return true;
}

void GameTime::DropPhysicsBacklog() {
    const double behind = time - FixedTime();
    if (behind < fixedDelta) {
        return;
    }
    fixedBase = FixedTime() + std::floor(behind / fixedDelta) * fixedDelta;
    fixedSteps = 0;
}

}  // namespace engine
