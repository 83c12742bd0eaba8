// How fast a headless run plays level 1, as `pim --headless --level 1 --seconds 60` does (start-up,
// the menu, the loading screen, then the level, with no screenshots): the same run drawing every
// frame, as a window does, over drawing only the frames it saves (here none), which is how many
// times faster the headless run is for not drawing. Both are also printed as seconds of game time
// per wall second.

#include <cstdio>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "bench/BenchRatio.h"
#include "engine/core/testing/TempFolder.h"

namespace {

using pim::app::HeadlessDrawing;

constexpr double GAME_SECONDS = 60.0;

void RunLevel(benchmark::State& state, const HeadlessDrawing drawing) {
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh data folder each time, so every run starts as the first one did.
        const engine::testing::TempFolder data{"pim-bench-headless"};
        pim::app::AppOptions options;
        options.Headless = true;
        options.Level = 1;
        options.Seconds = GAME_SECONDS;
        options.DataDir = data.Path().string();
        std::ostringstream out;
        std::ostringstream errors;
        state.ResumeTiming();
        if (pim::app::RunHeadless(options, out, errors, drawing) != 0) {
            state.SkipWithError(errors.str().c_str());
            return;
        }
    }
}

void BM_HeadlessLevelEveryFrameDrawn(benchmark::State& state) {
    RunLevel(state, HeadlessDrawing::EveryFrame);
}

void BM_HeadlessLevel(benchmark::State& state) {
    RunLevel(state, HeadlessDrawing::SavedFramesOnly);
}

// The run without drawing is short enough for a stall of the disk (the profiles are saved at the
// end) to show, so it runs more often and its fastest repetition counts.
BENCHMARK(BM_HeadlessLevelEveryFrameDrawn)
    ->Repetitions(3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessLevel)->Repetitions(10)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter(bench::Pick::Fastest);
    bench::RunBenchmarks(argc, argv, reporter);
    reporter.PrintRatio("BM_HeadlessLevelEveryFrameDrawn", "BM_HeadlessLevel",
                        "60 s of level 1 headless, every frame drawn over saved frames only, "
                        "fastest repetitions",
                        std::nullopt);
    for (const char* name : {"BM_HeadlessLevelEveryFrameDrawn", "BM_HeadlessLevel"}) {
        if (const auto seconds = reporter.SecondsPerIteration(name)) {
            std::printf("%s: %.0f s of game time per wall second\n", name, GAME_SECONDS / *seconds);
        }
    }
    return 0;
}
