/*
 * Turns the pointer samples of a swipe into figures and yes-or-no answers that a caller can
 * compare with its own limits. Samples must come in the order they were taken, since direction
 * rests on the first and last alone, while the fitted angle uses them all.
 */
#include "game/workshop/SwipeDecision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"

namespace Pim {

bool IsRealPointer(const glm::vec2& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

double GestureSeconds() {
    return engine::Engine::Current().Time().Time();
}

bool IsAllowedDirection(std::span<const glm::vec2> samples, const SpawnDirections& directions) {
    if (samples.size() < 2) {
        return false;
    }
    const glm::vec2 first = samples.front();
    const glm::vec2 last = samples.back();
    // One matching axis is enough: with only Right allowed, a swipe from (0, 0) to (1, 50) passes.
    // Equal coordinates match neither side.
    return (directions.Right && first.x < last.x) || (directions.Left && first.x > last.x) ||
           (directions.Up && first.y < last.y) || (directions.Down && first.y > last.y);
}

float LargestMovement(std::span<const glm::vec2> samples) {
    float largest = 0.0F;
    for (const glm::vec2& sample : samples) {
        largest = std::max(largest, glm::distance(samples.front(), sample));
    }
    return largest;
}

double SwipeAngleDegrees(std::span<const glm::vec2> samples, bool horizontalList) {
    double sumX = 0.0;
    double sumY = 0.0;
    double sumXY = 0.0;
    double sumXX = 0.0;
    for (const glm::vec2& sample : samples) {
        const double x = sample.x;
        const double y = sample.y;
        sumX += x;
        sumY += y;
        sumXY += x * y;
        sumXX += x * x;
    }
    const auto n = static_cast<double>(samples.size());
    // Samples (5, 0) and (5, 10) make both halves zero; 0 / 0 is NaN, so the angle becomes 90, or
    // 0 for a horizontal list. Fewer than two samples end the same way.
    const double slope = (sumXY - sumY * sumX / n) / (sumXX - sumX * sumX / n);
    double angle = std::abs(std::atan(slope)) * 180.0 / std::numbers::pi;
    if (std::isnan(angle)) {
        angle = 90.0;
    }
    return horizontalList ? std::abs(angle - 90.0) : angle;
}

std::optional<float> AngleToDirection(std::span<const glm::vec2> samples,
                                      const glm::vec2& direction) {
    if (samples.size() < 2) {
        return std::nullopt;
    }
    const glm::vec2 swipe = samples.back() - samples.front();
    const float lengths = glm::length(swipe) * glm::length(direction);
    // The negated test refuses NaN as well as zero.
    if (!(lengths > 0.0F) || !std::isfinite(lengths)) {
        return std::nullopt;
    }
    // Rounding can push the ratio just past 1, where acos would give NaN.
    const float cosine = std::clamp(glm::dot(swipe, direction) / lengths, -1.0F, 1.0F);
    return std::acos(cosine) * 180.0F / std::numbers::pi_v<float>;
}

}  // namespace Pim
