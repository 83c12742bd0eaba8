#pragma once
// How every benchmark program reports: it keeps the console output of Google Benchmark, takes
// each benchmark's time per iteration from the runs as they are reported, and ends with one line
// per figure, the measured benchmark over a baseline from the same run:
//   ratio BufferAdd / LibraryAppend (adding one event): 1.06 (target <= 1.50)
// A ratio whose two sides did not both run (filtered out, or failed) reads "not measured"; one
// above its target is marked "ABOVE TARGET". Absolute times are not compared with anything: the
// machines differ, and Debian's library is a debug build.

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

// Which run of a benchmark stands for it when it runs more than once.
enum class Pick {
    // The fastest repetition: work elsewhere on a shared machine only ever makes a run slower.
    Fastest,
    // The median of the repetitions (their "median" aggregate), or the one run when there are no
    // repetitions: a busy disk or machine then shifts both sides alike.
    Median,
};

class RatioReporter final : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(Pick pick) : pick(pick) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            Record(run);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration of the benchmark `name`: its function name, followed by its
    // arguments where it has any ("SaveAllUsers/5"). Empty when it did not run or failed.
    std::optional<double> SecondsPerIteration(const std::string& name) const {
        if (const auto median = medians.find(name); median != medians.end()) {
            return median->second;
        }
        if (const auto single = singles.find(name); single != singles.end()) {
            return single->second;
        }
        return std::nullopt;
    }

    // measured / baseline; empty when either did not run or the baseline took no time.
    std::optional<double> Ratio(const std::string& measured, const std::string& baseline) const {
        const auto top = SecondsPerIteration(measured);
        const auto bottom = SecondsPerIteration(baseline);
        if (!top || !bottom || *bottom <= 0.0) {
            return std::nullopt;
        }
        return *top / *bottom;
    }

    // Prints "ratio <measured> / <baseline> (<what>): 1.06 (target <= 1.50)", without the target
    // part when `target` is empty.
    void PrintRatio(const std::string& measured, const std::string& baseline,
                    const std::string& what, std::optional<double> target) const {
        const auto ratio = Ratio(measured, baseline);
        if (!ratio) {
            std::printf("ratio %s / %s (%s): not measured (filtered out or failed)\n",
                        measured.c_str(), baseline.c_str(), what.c_str());
            return;
        }
        std::printf("ratio %s / %s (%s): %.2f", measured.c_str(), baseline.c_str(), what.c_str(),
                    *ratio);
        if (target) {
            std::printf(" (target <= %.2f)%s", *target, *ratio <= *target ? "" : "  ABOVE TARGET");
        }
        std::printf("\n");
    }

private:
    void Record(const Run& run) {
        if (run.error_occurred || run.iterations <= 0) {
            return;
        }
        const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
        const std::string name =
            run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
        if (run.run_type == Run::RT_Aggregate) {
            if (pick == Pick::Median && run.aggregate_name == "median") {
                medians[name] = seconds;
            }
            return;
        }
        const auto [known, added] = singles.try_emplace(name, seconds);
        if (!added && (pick == Pick::Median || seconds < known->second)) {
            known->second = seconds;
        }
    }

    Pick pick;
    std::map<std::string, double> singles;  // the fastest (Fastest) or the latest (Median) run
    std::map<std::string, double> medians;
};

// Runs the benchmarks the command line selects, reported through `reporter`. `defaultFlags`
// ("--benchmark_repetitions=7") come before the command line's own, so a flag given there wins.
inline void RunBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter,
                          const std::vector<std::string>& defaultFlags = {}) {
    std::vector<std::string> flags = defaultFlags;
    std::vector<char*> arguments{argv[0]};
    for (std::string& flag : flags) {
        arguments.push_back(flag.data());
    }
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

}  // namespace bench
