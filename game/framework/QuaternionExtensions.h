#pragma once

// Smooth turning towards a target rotation.

#include <limits>

#include <glm/gtc/quaternion.hpp>

namespace Pim::Utils::QuaternionExtensions {

// The frame's own time step, when passed as `deltaTimeSeconds`.
inline constexpr float CURRENT_FRAME_TIME = -1.0F;

// Turns `current` towards `target` like a critically damped spring on the angle between them:
// that angle is damped towards 0 (the engine's angle smoothing; `velocity` in degrees per second
// is the caller's state, read and written; `maxSpeed` caps the turning speed in degrees per
// second), and the result lies that much closer along the spherical path. Equal rotations give
// `target`. A time step of CURRENT_FRAME_TIME uses the engine's delta time (needs an Engine).
glm::quat SmoothDamp(const glm::quat& current, const glm::quat& target, float& velocity,
                     float smoothTimeSeconds,
                     float maxSpeed = std::numeric_limits<float>::infinity(),
                     float deltaTimeSeconds = CURRENT_FRAME_TIME);

}  // namespace Pim::Utils::QuaternionExtensions
