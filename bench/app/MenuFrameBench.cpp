// What one frame of the game's menu costs, as the app runs it: the whole engine frame (input,
// user interface, audio clock, updates, drawing the scene and the canvases) into an off-screen
// 1280 x 720 frame, over a bare clear-and-present of a surface of the same size. The two take
// turns in rounds and the figure is the median ratio over the rounds (bench/BenchRatio.h). The
// frame's own time (its median over the rounds) is printed too, to compare with a display's
// 16.7 ms frame.
//
// The menu scene is the content's "menu"; content without one uses the first scene of its build
// list, and the report names the scene it drew. Opening the game takes a few seconds, so one
// runtime is opened and stepped past the menu's entrance once, and every round's run steps on
// from where the last one stopped: all of them measure the menu a child sits in front of.

#include <cstdio>
#include <epoxy/gl.h>
#include <memory>
#include <sstream>
#include <string>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "app/CommandLine.h"
#include "app/ContentRoot.h"
#include "app/GameRuntime.h"
#include "bench/BenchRatio.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/content/Content.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/render/OffscreenTarget.h"

namespace {

using pim::app::GameRuntime;

constexpr double WARM_UP_SECONDS = 2.0;
std::string drawnScene;

void BM_ClearAndPresent(benchmark::State& state) {
    const auto target = engine::render::OffscreenTarget::Create(GameRuntime::HEADLESS_WIDTH,
                                                                GameRuntime::HEADLESS_HEIGHT);
    for (auto _ : state) {
        target->BeginDrawing();
        glClearColor(0.19f, 0.3f, 0.47f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        target->Present();
        glFinish();
    }
}

// The game, opened once for every run of BM_MenuFrame, and the data folder it saves into.
struct MenuRun {
    engine::testing::TempFolder Data{"pim-bench-menu"};
    std::unique_ptr<GameRuntime> Runtime;
    std::string Errors;
};
std::unique_ptr<MenuRun> menu;

// Opens the game on its menu and steps it past the menu's entrance, so the frames measured are
// the ones a child sits in front of.
void OpenMenu() {
    menu = std::make_unique<MenuRun>();
    pim::app::AppOptions options;
    options.Headless = true;
    options.DataDir = menu->Data.Path().string();
    const auto root = pim::app::FindContentRoot("");
    if (root && std::filesystem::exists(*root / "scenes" / "menu.scene.json")) {
        options.Scene = "menu";
    }
    std::ostringstream errors;
    menu->Runtime =
        GameRuntime::Open(options,
                          engine::render::OffscreenTarget::Create(GameRuntime::HEADLESS_WIDTH,
                                                                  GameRuntime::HEADLESS_HEIGHT),
                          pim::app::RunMode::Headless, errors);
    menu->Errors = errors.str();
    if (!menu->Runtime) {
        return;
    }
    for (double t = 0.0; t < WARM_UP_SECONDS; t += pim::app::AppOptions::FRAME_SECONDS) {
        menu->Runtime->Step(pim::app::AppOptions::FRAME_SECONDS);
    }
    drawnScene = menu->Runtime->ActiveSceneName();
}

void BM_MenuFrame(benchmark::State& state) {
    if (!menu->Runtime) {
        state.SkipWithError(menu->Errors.c_str());
        return;
    }
    for (auto _ : state) {
        menu->Runtime->Step(pim::app::AppOptions::FRAME_SECONDS);
        glFinish();
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::RoundSettings settings;
    settings.Unit = benchmark::kMicrosecond;
    const bench::Side frame{"BM_MenuFrame", BM_MenuFrame};
    // Opened first, so the ratio line can name the scene it drew.
    OpenMenu();
    bench::Comparisons comparisons({{frame,
                                     {"BM_ClearAndPresent", BM_ClearAndPresent},
                                     "a frame of scene '" + drawnScene + "' at 1280x720"}},
                                   settings);
    const int result = comparisons.Run(argc, argv);
    if (const auto seconds = comparisons.MedianSeconds(frame)) {
        std::printf("frame of scene '%s': %.2f ms (a display frame is 16.7 ms)\n",
                    drawnScene.c_str(), *seconds * 1000.0);
    }
    // The game quits and saves here, before the process's own teardown.
    menu.reset();
    return result;
}
