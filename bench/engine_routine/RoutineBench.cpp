// Cost of resuming routines once per frame, against the cheapest alternative: a list of
// std::function callbacks called once per frame. Both do the same work per item (one counter
// increment). Each runs several times; the program ends by printing the ratio of the fastest
// run of each, the one least disturbed by whatever else the machine is doing.

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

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
BENCHMARK(CallbacksOncePerFrame)->Repetitions(5);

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
BENCHMARK(RoutinesOncePerFrame)->Repetitions(5);

// Keeps the console output and remembers the fastest time per iteration of each benchmark.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const double seconds =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
                const auto [entry, added] =
                    fastest.try_emplace(run.run_name.function_name, seconds);
                if (!added && seconds < entry->second) {
                    entry->second = seconds;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> fastest;  // seconds per iteration, by benchmark
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto& times = reporter.fastest;
    const auto routines = times.find("RoutinesOncePerFrame");
    const auto callbacks = times.find("CallbacksOncePerFrame");
    if (routines != times.end() && callbacks != times.end() && callbacks->second > 0.0) {
        std::printf("routines / callbacks per frame (%d each): %.2f (target <= 3)\n", itemCount,
                    routines->second / callbacks->second);
    }
    return 0;
}
