// Cost of resuming routines once per frame, against the cheapest alternative: a list of
// std::function callbacks called once per frame. Both do the same work per item (one counter
// increment). The two take turns in rounds, and the program ends by printing the median ratio
// over the rounds (bench/BenchRatio.h).

#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchRatio.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineScheduler.h"

namespace {

constexpr int itemCount = 10'000;

engine::Routine CountEachFrame(int& count) {
    for (;;) {
        ++count;
        co_await engine::NextFrame{};
    }
}

void CallbacksOncePerFrame(benchmark::State& state) {
    std::vector<int> counts(itemCount, 0);
    std::vector<std::function<void()>> callbacks;
    callbacks.reserve(itemCount);
    for (int i = 0; i < itemCount; ++i) {
        callbacks.emplace_back([&counts, i] { ++counts[i]; });
    }
    for (auto _ : state) {
        for (const auto& callback : callbacks) {
            callback();
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counts.data());
}

void RoutinesOncePerFrame(benchmark::State& state) {
    std::vector<int> counts(itemCount, 0);
    double time = 0.0;
    engine::RoutineScheduler scheduler{[&time] { return time; }};
    for (int i = 0; i < itemCount; ++i) {
        scheduler.Start(CountEachFrame(counts[i]), nullptr);
    }
    for (auto _ : state) {
        scheduler.BeginFrame();
        scheduler.ResumeFrameWaiters();
        time += 1.0 / 60.0;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counts.data());
}

}  // namespace

int main(int argc, char** argv) {
    bench::Comparisons comparisons({{{"RoutinesOncePerFrame", RoutinesOncePerFrame},
                                     {"CallbacksOncePerFrame", CallbacksOncePerFrame},
                                     std::to_string(itemCount) + " items per frame",
                                     3.0}});
    return comparisons.Run(argc, argv);
}
