// What one frame of the game's menu costs, as the app runs it: the whole engine frame (input,
// user interface, audio clock, updates, drawing the scene and the canvases) into an off-screen
// 1280 x 720 frame, over a bare clear-and-present of a surface of the same size. The frame's own
// time is printed too, to compare with a display's 16.7 ms frame.
//
// The menu scene is the content's "menu"; content without one uses the first scene of its build
// list, and the report names the scene it drew.

#include <cstdio>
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
    SDL_Renderer& renderer = target->Renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(&renderer, 48, 77, 120, 255);
        SDL_RenderClear(&renderer);
        target->Present();
        benchmark::DoNotOptimize(target->Surface().pixels);
    }
}

void BM_MenuFrame(benchmark::State& state) {
    const engine::testing::TempFolder data{"pim-bench-menu"};
    pim::app::AppOptions options;
    options.Headless = true;
    options.DataDir = data.Path().string();
    const auto root = pim::app::FindContentRoot("");
    if (root && std::filesystem::exists(*root / "scenes" / "menu.scene.json")) {
        options.Scene = "menu";
    }
    std::ostringstream errors;
    auto runtime = GameRuntime::Open(options,
                                     engine::render::OffscreenTarget::Create(
                                         GameRuntime::HEADLESS_WIDTH, GameRuntime::HEADLESS_HEIGHT),
                                     pim::app::RunMode::Headless, errors);
    if (!runtime) {
        state.SkipWithError(errors.str().c_str());
        return;
    }
    // Past the menu's entrance, so the frames measured are the ones a child sits in front of.
    for (double t = 0.0; t < WARM_UP_SECONDS; t += pim::app::AppOptions::FRAME_SECONDS) {
        runtime->Step(pim::app::AppOptions::FRAME_SECONDS);
    }
    drawnScene = runtime->ActiveSceneName();
    for (auto _ : state) {
        runtime->Step(pim::app::AppOptions::FRAME_SECONDS);
    }
}

constexpr int REPETITIONS = 5;
BENCHMARK(BM_ClearAndPresent)->Repetitions(REPETITIONS)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrame)->Repetitions(REPETITIONS)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter(bench::Pick::Fastest);
    bench::RunBenchmarks(argc, argv, reporter);
    reporter.PrintRatio("BM_MenuFrame", "BM_ClearAndPresent",
                        "a frame of scene '" + drawnScene + "' at 1280x720, fastest repetitions",
                        std::nullopt);
    if (const auto frame = reporter.SecondsPerIteration("BM_MenuFrame")) {
        std::printf("frame of scene '%s': %.2f ms (a display frame is 16.7 ms)\n",
                    drawnScene.c_str(), *frame * 1000.0);
    }
    return 0;
}
