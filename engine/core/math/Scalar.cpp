#include "engine/core/math/Scalar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::math {

float Clamp01(const float value) {
    if (value < 0.0f) {
        return 0.0f;
    }
    if (value > 1.0f) {
        return 1.0f;
    }
    return value;
}

float Repeat(const float value, const float length) {
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    // fmod is exact; only the shift of a negative remainder can round, and then only onto length.
    float wrapped = std::fmod(value, length);
    if (wrapped < 0.0f) {
        wrapped += length;
    }
    if (wrapped >= length || std::isnan(wrapped)) {
        return 0.0f;
    }
    // Adding zero turns -0 into +0.
    return wrapped + 0.0f;
}

float PingPong(const float value, const float length) {
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    const float wrapped = Repeat(value, length * 2.0f);
    return length - std::abs(wrapped - length);
}

float DeltaAngle(const float fromDegrees, const float toDegrees) {
    float delta = Repeat(toDegrees - fromDegrees, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float RoundHalfToEven(const float value) {
    if (!std::isfinite(value)) {
        return value;
    }
    const float down = std::floor(value);
    const float fraction = value - down;
    if (fraction < 0.5f) {
        return down;
    }
    if (fraction > 0.5f) {
        return down + 1.0f;
    }
    // An exact half: keep whichever neighbour is even.
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

int RoundToInt(const float value) {
    if (std::isnan(value)) {
        return 0;
    }
    const float rounded = RoundHalfToEven(value);
    // Compare in double: float cannot hold INT_MAX exactly.
    constexpr double lowest = std::numeric_limits<int>::lowest();
    constexpr double highest = std::numeric_limits<int>::max();
    const double clamped = std::clamp(static_cast<double>(rounded), lowest, highest);
    return static_cast<int>(clamped);
}

}  // namespace engine::math
