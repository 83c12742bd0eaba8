#pragma once

// A headless game runtime opened on one scene, as `pim --headless --scene NAME` opens it, with a
// data folder of its own; StepSeconds runs frames of the app's frame time.

#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/GameRuntime.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/render/OffscreenTarget.h"

namespace pim::app::testing {

class HeadlessSceneFixture : public ::testing::Test {
protected:
    // `contentDir` empty: the game's own content.
    explicit HeadlessSceneFixture(const std::string& scene, const std::string& contentDir = "") {
        AppOptions options;
        options.Headless = true;
        options.Scene = scene;
        options.ContentDir = contentDir;
        options.DataDir = data.Path().string();
        runtime = GameRuntime::Open(options,
                                    engine::render::OffscreenTarget::Create(
                                        GameRuntime::HEADLESS_WIDTH, GameRuntime::HEADLESS_HEIGHT),
                                    RunMode::Headless, errors);
    }

    void StepSeconds(const double seconds) {
        for (double passed = 0.0; passed < seconds - 1e-9; passed += AppOptions::FRAME_SECONDS) {
            runtime->Step(AppOptions::FRAME_SECONDS);
        }
    }

    const engine::testing::TempFolder data{"pim-scene"};
    std::ostringstream errors;
    std::unique_ptr<GameRuntime> runtime;
};

}  // namespace pim::app::testing
