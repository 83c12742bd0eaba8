#pragma once
// How every benchmark program reports: it keeps the console output of Google Benchmark and ends
// with one line per figure, the measured benchmark over a baseline from the same run.
//
// Comparisons (the way to write a benchmark program): the two sides of every figure run in
// rounds, one run of each side a round, the sides taking turns (baseline first in even rounds,
// measured first in odd ones). Each round gives one ratio, and the figure is the median of them,
// with its spread:
//   ratio BufferAdd / LibraryAppend (adding one event): 1.06 (middle half 1.02-1.09, all
//   0.95-1.20, 15 rounds) (target <= 1.50)
// A load spike on a shared machine then slows one or two rounds, not a whole side. The rounds are
// set by `--bench_rounds=N` on the command line (the program's own count otherwise); the usual
// Google Benchmark flags (--benchmark_filter, --benchmark_min_time, --benchmark_color) apply.
//
// RatioReporter and RunBenchmarks are the older way, a ratio of two blocks of repetitions; a
// program that still uses them prints "ratio A / B (what): 1.06 (target <= 1.50)".
//
// A ratio whose two sides did not both run (filtered out, or failed) reads "not measured"; one
// above its target is marked "ABOVE TARGET". Absolute times are not compared with anything: the
// machines differ, and Debian's library is a debug build.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

// ---------------------------------------------------------------------------------------------
// Console output that follows --benchmark_color and --benchmark_counters_tabular, which Google
// Benchmark applies only to the reporter it makes itself.

class ConsoleOutput : public benchmark::ConsoleReporter {
public:
    // Reads the two flags from `arguments` (the last of each wins) as Google Benchmark does:
    // "auto" (the default) colours a terminal only; "false", "no", "off", "0" and "f" are off.
    void FollowFlags(const std::vector<char*>& arguments) {
        std::string color = "auto";
        bool tabular = false;
        for (const char* argument : arguments) {
            const std::string_view flag = argument;
            if (const auto value = FlagValue(flag, "--benchmark_color")) {
                color = *value;
            } else if (const auto value = FlagValue(flag, "--benchmark_counters_tabular")) {
                tabular = IsTrue(*value);
            }
        }
        const bool colored = color == "auto" ? IsColorTerminal() : IsTrue(color);
        output_options_ = static_cast<OutputOptions>((colored ? OO_Color : OO_None) |
                                                     (tabular ? OO_Tabular : OO_None));
    }

private:
    // The value of "--name=value" or "--name" (an empty value), or empty for another flag.
    static std::optional<std::string> FlagValue(std::string_view flag, std::string_view name) {
        if (!flag.starts_with(name)) {
            return std::nullopt;
        }
        flag.remove_prefix(name.size());
        if (flag.empty()) {
            return std::string();
        }
        if (flag.front() != '=') {
            return std::nullopt;
        }
        return std::string(flag.substr(1));
    }

    static bool IsTrue(std::string value) {
        if (value.empty()) {
            return true;
        }
        for (char& letter : value) {
            letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        }
        if (value.size() == 1) {
            return std::isalnum(static_cast<unsigned char>(value[0])) != 0 && value != "0" &&
                   value != "f" && value != "n";
        }
        return value != "false" && value != "no" && value != "off";
    }

    static bool IsColorTerminal() {
        const char* term = std::getenv("TERM");
        return isatty(STDOUT_FILENO) != 0 && term != nullptr && std::string_view(term) != "" &&
               std::string_view(term) != "dumb";
    }
};

// ---------------------------------------------------------------------------------------------
// Comparisons run in interleaved rounds.

using BenchmarkFunction = void (*)(benchmark::State&);

// One side of a comparison: a benchmark function and the arguments it runs with (state.range).
struct Side {
    std::string Name;
    BenchmarkFunction Function = nullptr;
    std::vector<std::int64_t> Args = {};

    // How the side is named in the ratio lines: "SaveAllUsers" or "SaveAllUsers/5".
    std::string Key() const {
        std::string key = Name;
        for (const std::int64_t arg : Args) {
            key += "/" + std::to_string(arg);
        }
        return key;
    }
};

struct Comparison {
    Side Measured;
    Side Baseline;
    // What the figure is, for the ratio line: "adding one event".
    std::string What;
    // The figure the ratio should stay within, if it has one.
    std::optional<double> Target = std::nullopt;
};

// How every run of every side is made.
struct RoundSettings {
    // Rounds when the command line gives no --bench_rounds.
    int Rounds = 15;
    benchmark::TimeUnit Unit = benchmark::kNanosecond;
    // Iterations of each run; 0 lets Google Benchmark choose by --benchmark_min_time.
    std::int64_t Iterations = 0;
    // Seconds each run lasts at least, when the iterations are not fixed.
    double MinTimeSeconds = 0.1;
};

// The ratios of one comparison's rounds, by their median.
struct RatioSpread {
    double Median = 0.0;
    // The middle half of the rounds lies between these two.
    double LowQuartile = 0.0;
    double HighQuartile = 0.0;
    double Lowest = 0.0;
    double Highest = 0.0;
    int Rounds = 0;
};

// The value at `fraction` (0 .. 1) of sorted `values`, between neighbours where it falls between.
inline double Quantile(const std::vector<double>& sorted, double fraction) {
    const double place = fraction * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(place);
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double share = place - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * share;
}

// Keeps the seconds per iteration of every run, by side and round, as the runs are reported.
class RoundReporter final : public ConsoleOutput {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            Record(run);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // measured / baseline of each round where both ran, summarised; empty when none did.
    std::optional<RatioSpread> Ratio(const std::string& measured,
                                     const std::string& baseline) const {
        const auto top = seconds.find(measured);
        const auto bottom = seconds.find(baseline);
        if (top == seconds.end() || bottom == seconds.end()) {
            return std::nullopt;
        }
        std::vector<double> ratios;
        for (const auto& [round, time] : top->second) {
            const auto other = bottom->second.find(round);
            if (other != bottom->second.end() && other->second > 0.0) {
                ratios.push_back(time / other->second);
            }
        }
        if (ratios.empty()) {
            return std::nullopt;
        }
        std::sort(ratios.begin(), ratios.end());
        return RatioSpread{Quantile(ratios, 0.5),  Quantile(ratios, 0.25),
                           Quantile(ratios, 0.75), ratios.front(),
                           ratios.back(),          static_cast<int>(ratios.size())};
    }

    // The median over the rounds of the seconds per iteration of side `key`, or empty.
    std::optional<double> MedianSeconds(const std::string& key) const {
        const auto found = seconds.find(key);
        if (found == seconds.end() || found->second.empty()) {
            return std::nullopt;
        }
        std::vector<double> times;
        for (const auto& [round, time] : found->second) {
            times.push_back(time);
        }
        std::sort(times.begin(), times.end());
        return Quantile(times, 0.5);
    }

private:
    // The round is the last argument, "round:N"; the side's own arguments come before it.
    void Record(const Run& run) {
        if (run.error_occurred || run.iterations <= 0 || run.run_type != Run::RT_Iteration) {
            return;
        }
        std::string args = run.run_name.args;
        const std::size_t marker = args.rfind("round:");
        if (marker == std::string::npos) {
            return;
        }
        const int round = std::atoi(args.c_str() + marker + 6);
        args.resize(marker > 0 ? marker - 1 : 0);
        const std::string key = run.run_name.function_name + (args.empty() ? "" : "/" + args);
        seconds[key][round] = run.real_accumulated_time / static_cast<double>(run.iterations);
    }

    std::map<std::string, std::map<int, double>> seconds;
};

// Runs `comparisons` in interleaved rounds and prints one ratio line for each. Sides shared by
// several comparisons run once a round. Returns what main returns.
class Comparisons {
public:
    Comparisons(std::vector<Comparison> comparisons, RoundSettings settings = {})
        : comparisons(std::move(comparisons)), settings(settings) {}

    int Run(int argc, char** argv) {
        std::vector<char*> arguments{argv[0]};
        int rounds = settings.Rounds;
        for (int i = 1; i < argc; ++i) {
            const std::string_view argument = argv[i];
            if (argument.starts_with("--bench_rounds=")) {
                rounds = std::max(1, std::atoi(argv[i] + 15));
            } else {
                arguments.push_back(argv[i]);
            }
        }
        reporter.FollowFlags(arguments);
        int count = static_cast<int>(arguments.size());
        benchmark::Initialize(&count, arguments.data());
        Register(rounds);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        for (const Comparison& comparison : comparisons) {
            PrintRatio(comparison);
        }
        return 0;
    }

    // After Run: the median seconds per iteration of `side` over its rounds.
    std::optional<double> MedianSeconds(const Side& side) const {
        return reporter.MedianSeconds(side.Key());
    }

private:
    void Register(int rounds) {
        std::vector<const Side*> sides;
        for (const Comparison& comparison : comparisons) {
            for (const Side* side : {&comparison.Baseline, &comparison.Measured}) {
                const bool known = std::any_of(sides.begin(), sides.end(), [side](const Side* s) {
                    return s->Key() == side->Key();
                });
                if (!known) {
                    sides.push_back(side);
                }
            }
        }
        for (int round = 0; round < rounds; ++round) {
            for (std::size_t i = 0; i < sides.size(); ++i) {
                const Side& side = *sides[round % 2 == 0 ? i : sides.size() - 1 - i];
                std::vector<std::int64_t> args = side.Args;
                args.push_back(round);
                std::vector<std::string> names(side.Args.size());
                names.push_back("round");
                auto* registered = benchmark::RegisterBenchmark(side.Name.c_str(), side.Function);
                registered->Args(args)->ArgNames(names)->Unit(settings.Unit);
                if (settings.Iterations > 0) {
                    registered->Iterations(settings.Iterations);
                } else {
                    registered->MinTime(settings.MinTimeSeconds);
                }
            }
        }
    }

    void PrintRatio(const Comparison& comparison) const {
        const std::string measured = comparison.Measured.Key();
        const std::string baseline = comparison.Baseline.Key();
        const auto ratio = reporter.Ratio(measured, baseline);
        if (!ratio) {
            std::printf("ratio %s / %s (%s): not measured (filtered out or failed)\n",
                        measured.c_str(), baseline.c_str(), comparison.What.c_str());
            return;
        }
        std::printf("ratio %s / %s (%s): %.2f (middle half %.2f-%.2f, all %.2f-%.2f, %d rounds)",
                    measured.c_str(), baseline.c_str(), comparison.What.c_str(), ratio->Median,
                    ratio->LowQuartile, ratio->HighQuartile, ratio->Lowest, ratio->Highest,
                    ratio->Rounds);
        if (comparison.Target) {
            std::printf(" (target <= %.2f)%s", *comparison.Target,
                        ratio->Median <= *comparison.Target ? "" : "  ABOVE TARGET");
        }
        std::printf("\n");
    }

    std::vector<Comparison> comparisons;
    RoundSettings settings;
    RoundReporter reporter;
};

// ---------------------------------------------------------------------------------------------
// The older way: each side's repetitions in one block.

// Which run of a benchmark stands for it when it runs more than once.
enum class Pick {
    // The fastest repetition: work elsewhere on a shared machine only ever makes a run slower.
    Fastest,
    // The median of the repetitions (their "median" aggregate), or the one run when there are no
    // repetitions: a busy disk or machine then shifts both sides alike.
    Median,
};

class RatioReporter final : public ConsoleOutput {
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
inline void RunBenchmarks(int argc, char** argv, RatioReporter& reporter,
                          const std::vector<std::string>& defaultFlags = {}) {
    std::vector<std::string> flags = defaultFlags;
    std::vector<char*> arguments{argv[0]};
    for (std::string& flag : flags) {
        arguments.push_back(flag.data());
    }
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    reporter.FollowFlags(arguments);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

}  // namespace bench
