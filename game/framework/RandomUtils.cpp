#include "game/framework/RandomUtils.h"

#include <cmath>

namespace Pim::RandomUtils::detail {

namespace {
// 2π as the float the distribution has always used.
constexpr float TWO_PI = 6.2831855F;
// One step of the 24-bit grid of (0, 1]: every value of it is exact as a float.
constexpr float GRID_STEP = 1.0F / 16777216.0F;
}  // namespace

float PositiveUnit(std::uint32_t bits) {
    return (static_cast<float>(bits >> 8U) + 1.0F) * GRID_STEP;
}

float BoxMuller(float u1, float u2, float mean, float deviation) {
    return std::sqrt(-2.0F * std::log(u1)) * std::sin(TWO_PI * u2) * deviation + mean;
}

}  // namespace Pim::RandomUtils::detail
