#pragma once

// Critically damped spring towards a target: the value eases in, follows a moving target without
// oscillating and never passes the target. Call it once per frame with the frame's time step.
//
// `velocity` is the caller's state: pass the same variable every frame (start it at zero); it is
// read and written (units per second). `smoothTimeSeconds` is roughly the time the value takes to
// reach the target; values below 0.0001 s are treated as 0.0001 s. `maxSpeed` (units per second,
// infinite by default) limits how fast the value may chase a far target. A time step of 0 or
// less leaves both the value and the velocity as they are.
//
// Argument order: current, target, velocity, smooth time, time step, then the optional maximum
// speed.

#include <limits>

#include <glm/glm.hpp>

namespace engine::math {

inline constexpr float UNLIMITED_SPEED = std::numeric_limits<float>::infinity();

float SmoothDamp(float current, float target, float& velocity, float smoothTimeSeconds,
                 float deltaTimeSeconds, float maxSpeed = UNLIMITED_SPEED);
glm::vec2 SmoothDamp(const glm::vec2& current, const glm::vec2& target, glm::vec2& velocity,
                     float smoothTimeSeconds, float deltaTimeSeconds,
                     float maxSpeed = UNLIMITED_SPEED);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTimeSeconds, float deltaTimeSeconds,
                     float maxSpeed = UNLIMITED_SPEED);

// SmoothDamp for angles in degrees (velocity and maximum speed in degrees per second). It turns
// the shorter way round: from 350 towards 10 it rises through 360. The result is not wrapped, so
// it can leave [0, 360) (here it ends at 370).
float SmoothDampAngle(float currentDegrees, float targetDegrees, float& velocity,
                      float smoothTimeSeconds, float deltaTimeSeconds,
                      float maxSpeed = UNLIMITED_SPEED);

}  // namespace engine::math
