#pragma once

// A game runtime as a headless run opens it, for tests that drive it frame by frame.

#include <memory>
#include <ostream>

#include "app/CommandLine.h"
#include "app/GameRuntime.h"
#include "engine/render/OffscreenTarget.h"

namespace pim::app::testing {

// Opens `options` headless on an off-screen target of the headless size; null (with the reason
// in `errors`) when it cannot start.
inline std::unique_ptr<GameRuntime> OpenHeadless(AppOptions options, std::ostream& errors) {
    options.Headless = true;
    return GameRuntime::Open(options,
                             engine::render::OffscreenTarget::Create(GameRuntime::HEADLESS_WIDTH,
                                                                     GameRuntime::HEADLESS_HEIGHT),
                             RunMode::Headless, errors);
}

// Runs whole frames of the app's frame time until `seconds` of game time have passed.
inline void StepSeconds(GameRuntime& runtime, const double seconds) {
    for (double passed = 0.0; passed < seconds - 1e-9; passed += AppOptions::FRAME_SECONDS) {
        runtime.Step(AppOptions::FRAME_SECONDS);
    }
}

}  // namespace pim::app::testing
