#include "engine/core/math/SmoothDamp.h"

#include <algorithm>
#include <type_traits>

#include "engine/core/math/Scalar.h"

namespace engine::math {

namespace {

constexpr float MIN_SMOOTH_TIME_SECONDS = 0.0001f;

// Plan, shared by the scalar and vector forms:
// 1. omega = 2 / smoothTime is the spring's natural frequency; x = omega * dt.
// 2. decay = 1 / (1 + x + 0.48 x^2 + 0.235 x^3) approximates exp(-x) closely for the x of a frame.
// 3. The offset from the target is limited to maxSpeed * smoothTime, which caps the speed the
//    spring settles at when chasing a far target.
// 4. Advance the exact solution of the critically damped spring over dt with that decay.
// 5. If the step crossed the target, stop on the target with zero velocity.
template <typename T>
T SmoothDampValue(const T& current, const T& target, T& velocity, float smoothTimeSeconds,
                  const float deltaTimeSeconds, const float maxSpeed) {
    if (!(deltaTimeSeconds > 0.0f)) {
        return current;
    }
    smoothTimeSeconds = std::max(MIN_SMOOTH_TIME_SECONDS, smoothTimeSeconds);
    const float omega = 2.0f / smoothTimeSeconds;
    const float x = omega * deltaTimeSeconds;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    T change = current - target;
    const float maxChange = maxSpeed * smoothTimeSeconds;
    if constexpr (std::is_same_v<T, float>) {
        change = std::clamp(change, -maxChange, maxChange);
    } else {
        const float length = glm::length(change);
        if (length > maxChange) {
            change *= maxChange / length;
        }
    }
    const T limitedTarget = current - change;

    const T temp = (velocity + omega * change) * deltaTimeSeconds;
    T nextVelocity = (velocity - omega * temp) * decay;
    T output = limitedTarget + (change + temp) * decay;

    // The spring itself does not overshoot, but the decay approximation and a large incoming
    // velocity can carry the value past the target within one step.
    // A value that starts on the target has nothing to cross and keeps its momentum.
    bool crossed = false;
    if constexpr (std::is_same_v<T, float>) {
        crossed = (target - current) * (output - target) > 0.0f;
    } else {
        crossed = glm::dot(target - current, output - target) > 0.0f;
    }
    if (crossed) {
        output = target;
        nextVelocity = T(0.0f);
    }
    velocity = nextVelocity;
    return output;
}

}  // namespace

float SmoothDamp(const float current, const float target, float& velocity,
                 const float smoothTimeSeconds, const float deltaTimeSeconds,
                 const float maxSpeed) {
    return SmoothDampValue(current, target, velocity, smoothTimeSeconds, deltaTimeSeconds,
                           maxSpeed);
}

glm::vec2 SmoothDamp(const glm::vec2& current, const glm::vec2& target, glm::vec2& velocity,
                     const float smoothTimeSeconds, const float deltaTimeSeconds,
                     const float maxSpeed) {
    return SmoothDampValue(current, target, velocity, smoothTimeSeconds, deltaTimeSeconds,
                           maxSpeed);
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     const float smoothTimeSeconds, const float deltaTimeSeconds,
                     const float maxSpeed) {
    return SmoothDampValue(current, target, velocity, smoothTimeSeconds, deltaTimeSeconds,
                           maxSpeed);
}

float SmoothDampAngle(const float currentDegrees, const float targetDegrees, float& velocity,
                      const float smoothTimeSeconds, const float deltaTimeSeconds,
                      const float maxSpeed) {
    const float nearTarget = currentDegrees + DeltaAngle(currentDegrees, targetDegrees);
    return SmoothDamp(currentDegrees, nearTarget, velocity, smoothTimeSeconds, deltaTimeSeconds,
                      maxSpeed);
}

}  // namespace engine::math
