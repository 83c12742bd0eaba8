#pragma once

// Linear interpolation and stepping towards a target, for floats and glm vectors.
//
// The unclamped forms follow t wherever it goes, so an animation curve that overshoots 1 carries
// the value past the target; the clamped forms stop at the ends. All of them return `from`
// exactly at t == 0 and `to` exactly at t == 1, so an animation that ends at t == 1 lands on its
// target bit for bit.

#include <glm/glm.hpp>

namespace engine::math {

// from + (to - from) * t for any t, computed as from * (1 - t) + to * t.
float LerpUnclamped(float from, float to, float t);
glm::vec2 LerpUnclamped(const glm::vec2& from, const glm::vec2& to, float t);
glm::vec3 LerpUnclamped(const glm::vec3& from, const glm::vec3& to, float t);
glm::vec4 LerpUnclamped(const glm::vec4& from, const glm::vec4& to, float t);

// LerpUnclamped with t limited to [0, 1].
float LerpClamped(float from, float to, float t);
glm::vec2 LerpClamped(const glm::vec2& from, const glm::vec2& to, float t);
glm::vec3 LerpClamped(const glm::vec3& from, const glm::vec3& to, float t);
glm::vec4 LerpClamped(const glm::vec4& from, const glm::vec4& to, float t);

// Where `value` lies between from and to, as a fraction limited to [0, 1]:
// InverseLerp(10, 20, 15) == 0.5. Works with from > to. Equal ends give 0.
float InverseLerp(float from, float to, float value);

// Steps `current` towards `target` by at most maxDelta and never past it. A negative maxDelta
// moves away from the target (a current already on the target stays there). The vector forms step
// along the straight line and return the target itself once it is within reach.
float MoveTowards(float current, float target, float maxDelta);
glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);

}  // namespace engine::math
