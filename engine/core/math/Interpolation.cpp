/*
 * Blends values by a fraction, recovers a fraction from a value, and steps values by a limited
 * distance. The lerp overloads share one template, and the clamped ones differ only in limiting t
 * first. The vector steps share another template, while the float step works from the sign of the
 * offset.
 */
#include "engine/core/math/Interpolation.h"

#include <cmath>

#include "engine/core/math/Scalar.h"

namespace engine::math {

namespace {

// The two-product form is exact at both ends, which the one-product form from + (to - from) * t
// is not at t == 1.
template <typename T>
T LerpExactEnds(const T& from, const T& to, const float t) {
    // At t == 1 the one-product form can lose a small target: from 1e8 to 1, the float difference
    // rounds to -1e8 and the sum is 0, not 1.
    return from * (1.0f - t) + to * t;
}

template <glm::length_t L>
glm::vec<L, float> MoveTowardsVector(const glm::vec<L, float>& current,
                                     const glm::vec<L, float>& target, const float maxDelta) {
    const glm::vec<L, float> offset = target - current;
    const float distance = glm::length(offset);
    // The zero test matters when maxDelta is negative: the first test then fails even at the
    // target, and the division below would be by zero.
    if (distance <= maxDelta || distance == 0.0f) {
        return target;
    }
    // Scaling the whole offset keeps the step on the line: (0, 0) towards (3, 4) by 2 has distance
    // 5, factor 0.4, result (1.2, 1.6).
    return current + offset * (maxDelta / distance);
}

}  // namespace

float LerpUnclamped(const float from, const float to, const float t) {
    return LerpExactEnds(from, to, t);
}
glm::vec2 LerpUnclamped(const glm::vec2& from, const glm::vec2& to, const float t) {
    return LerpExactEnds(from, to, t);
}
glm::vec3 LerpUnclamped(const glm::vec3& from, const glm::vec3& to, const float t) {
    return LerpExactEnds(from, to, t);
}
glm::vec4 LerpUnclamped(const glm::vec4& from, const glm::vec4& to, const float t) {
    return LerpExactEnds(from, to, t);
}

float LerpClamped(const float from, const float to, const float t) {
    return LerpExactEnds(from, to, Clamp01(t));
}
glm::vec2 LerpClamped(const glm::vec2& from, const glm::vec2& to, const float t) {
    return LerpExactEnds(from, to, Clamp01(t));
}
glm::vec3 LerpClamped(const glm::vec3& from, const glm::vec3& to, const float t) {
    return LerpExactEnds(from, to, Clamp01(t));
}
glm::vec4 LerpClamped(const glm::vec4& from, const glm::vec4& to, const float t) {
    return LerpExactEnds(from, to, Clamp01(t));
}

float InverseLerp(const float from, const float to, const float value) {
    // Equal ends would divide by zero below.
    if (from == to) {
        return 0.0f;
    }
    // With reversed ends both differences change sign: from 20 to 10, value 15 gives -5 / -10 =
    // 0.5.
    return Clamp01((value - from) / (to - from));
}

float MoveTowards(const float current, const float target, const float maxDelta) {
    const float offset = target - current;
    // Without the zero test, a negative maxDelta would push a current already on the target off
    // it.
    if (std::abs(offset) <= maxDelta || offset == 0.0f) {
        return target;
    }
    return offset > 0.0f ? current + maxDelta : current - maxDelta;
}

glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, const float maxDelta) {
    return MoveTowardsVector(current, target, maxDelta);
}
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, const float maxDelta) {
    return MoveTowardsVector(current, target, maxDelta);
}

}  // namespace engine::math
