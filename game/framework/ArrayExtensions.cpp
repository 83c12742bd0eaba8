/*
 * Validates the input of a random choice and turns a draw into an index. CheckWeights goes first:
 * its total bounds the draw and its fallback index covers a draw that rounding carries past the
 * end. PickWeighted then takes both and checks nothing itself, so it relies on weights that have
 * passed.
 */
#include "game/framework/ArrayExtensions.h"

#include <cmath>
#include <string>

#include "game/framework/LogValue.h"

namespace Pim::Utils::ArrayExtensions::detail {

namespace {
// Below this the weights count as all zero.
constexpr float MINIMUM_TOTAL_WEIGHT = 0.0001F;
}  // namespace

void CheckNotEmpty(std::size_t count) {
    if (count == 0) {
        throw ArgumentException("array needs at least one element", "array");
    }
}

WeightSummary CheckWeights(std::size_t count, std::span<const float> weights) {
    CheckNotEmpty(count);
    if (weights.empty()) {
        throw ArgumentException("weights needs at least one element", "weights");
    }
    if (weights.size() != count) {
        throw ArgumentException("array and weights needs to be the same length", "weights");
    }
    WeightSummary summary;
    float largest = 0.0F;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const float weight = weights[i];
        // The negated test also rejects NaN, for which every comparison is false.
        if (!(weight >= 0.0F) || std::isinf(weight)) {
            throw ArithmeticException("Invalid value for weight " + std::to_string(i) + ": " +
                                      FormatNumber(weight));
        }
        summary.Total += weight;
        // With >=, the later of equal weights wins: 2, 5, 5, 0 gives index 2.
        if (weight >= largest) {
            largest = weight;
            summary.Fallback = i;
        }
    }
    if (summary.Total < MINIMUM_TOTAL_WEIGHT) {
        throw ArgumentException("Total weight is not positive", "weights");
    }
    return summary;
}

std::size_t PickWeighted(std::span<const float> weights, float draw, std::size_t fallback) {
    float total = 0.0F;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // For weights 1, 0, 3, a draw of 1 gives index 0 and 1.5 gives index 2. A draw of exactly
        // 0 would land on a leading zero weight.
        if (draw <= total + weights[i]) {
            return i;
        }
        total += weights[i];
    }
    return fallback;
}

}  // namespace Pim::Utils::ArrayExtensions::detail
