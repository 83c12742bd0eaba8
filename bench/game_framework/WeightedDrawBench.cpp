// Cost of the weighted RandomElement over 16 weights, against the plainest weighted draw: one
// pass summing the weights, one draw, one pass to the element. Both draw from an
// engine::RandomGenerator with the same seed. The two take turns in rounds, and the program ends
// by printing the median of checked / plain over the rounds (bench/BenchRatio.h).

#include <array>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchRatio.h"
#include "engine/core/RandomGenerator.h"
#include "game/framework/ArrayExtensions.h"

namespace {

constexpr std::size_t weightCount = 16;

std::vector<float> Weights() {
    std::vector<float> weights(weightCount);
    for (std::size_t i = 0; i < weightCount; ++i) {
        weights[i] = 0.5F + static_cast<float>(i % 5);
    }
    return weights;
}

std::array<int, weightCount> Elements() {
    std::array<int, weightCount> elements{};
    for (std::size_t i = 0; i < weightCount; ++i) {
        elements[i] = static_cast<int>(i);
    }
    return elements;
}

int PlainCumulativeDraw(std::span<const int> elements, std::span<const float> weights,
                        engine::RandomGenerator& random) {
    float total = 0.0F;
    for (const float weight : weights) {
        total += weight;
    }
    const float draw = random.Range(0.0F, total);
    float running = 0.0F;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (draw <= running) {
            return elements[i];
        }
    }
    return elements.back();
}

void PlainCumulativeSum(benchmark::State& state) {
    const auto elements = Elements();
    const auto weights = Weights();
    engine::RandomGenerator random(7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlainCumulativeDraw(elements, weights, random));
    }
}

void WeightedRandomElement(benchmark::State& state) {
    const auto elements = Elements();
    const auto weights = Weights();
    engine::RandomGenerator random(7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Pim::Utils::ArrayExtensions::RandomElement(elements, weights, random));
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::Comparisons comparisons({{{"WeightedRandomElement", WeightedRandomElement},
                                     {"PlainCumulativeSum", PlainCumulativeSum},
                                     std::to_string(weightCount) + " weights",
                                     1.5}});
    return comparisons.Run(argc, argv);
}
