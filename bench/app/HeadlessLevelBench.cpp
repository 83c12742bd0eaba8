// How fast a headless run plays level 1, as `pim --headless --level 1 --seconds 60` does (start-up,
// the menu, the loading screen, then the level, with no screenshots): the same run drawing every
// frame, as a window does, over drawing only the frames it saves (here none), which is how many
// times faster the headless run is for not drawing. Both are also printed as seconds of game time
// per wall second, each the median over the rounds.
//
// The two take turns in rounds and the figure is the median ratio over the rounds
// (bench/BenchRatio.h). A run drawing every frame takes seven or eight seconds, so there are 5
// rounds unless --bench_rounds says otherwise, not the usual 15, and that side runs once a round.
// The run without drawing lasts a few hundredths of a second, short enough for a stall of the disk
// (the profiles are saved at the end) to show, so it runs as often as half a second allows each
// round and its mean counts.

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

}  // namespace

int main(int argc, char** argv) {
    bench::RoundSettings settings;
    settings.Rounds = 5;
    settings.Unit = benchmark::kMillisecond;
    settings.MinTimeSeconds = 0.5;
    const bench::Side drawn{"BM_HeadlessLevelEveryFrameDrawn", BM_HeadlessLevelEveryFrameDrawn};
    const bench::Side saved{"BM_HeadlessLevel", BM_HeadlessLevel};
    bench::Comparisons comparisons(
        {{drawn, saved, "60 s of level 1 headless, every frame drawn over saved frames only"}},
        settings);
    const int result = comparisons.Run(argc, argv);
    for (const bench::Side* side : {&drawn, &saved}) {
        if (const auto seconds = comparisons.MedianSeconds(*side)) {
            std::printf("%s: %.0f s of game time per wall second\n", side->Name.c_str(),
                        GAME_SECONDS / *seconds);
        }
    }
    return result;
}
