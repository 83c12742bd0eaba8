#pragma once

// Numeric and vector checks used everywhere: reality checks (an unavailable pointer position is
// written with NaN components), signs, 2D turns and the convex-polygon test, clamping and angle
// normalisation. Angles are in degrees.

#include <span>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Pim::Utils::NumericExtensions {

// True when every component is neither NaN nor infinite.
bool IsReal(float value);
bool IsReal(const glm::vec2& value);
bool IsReal(const glm::vec3& value);

// -1, 0 or 1 per component. NaN counts as 0.
float Sign(float value);
glm::vec2 Sign(const glm::vec2& value);
glm::vec3 Sign(const glm::vec3& value);

float Dot(const glm::vec3& a, const glm::vec3& b);

int Abs(int value);
float Abs(float value);

// a.x·b.y − a.y·b.x ≥ 0: b lies to the left of a (or along it).
bool ToTheLeftOf(const glm::vec2& a, const glm::vec2& b);
// A quarter turn anticlockwise, (−y, x), and clockwise, (y, −x).
glm::vec2 RotateCCW(const glm::vec2& v);
glm::vec2 RotateCW(const glm::vec2& v);

// True when `point` lies on the same side of every edge (vertex i to vertex i + 1, wrapping),
// so in either winding order; no vertices count as inside. A point on an edge counts as on the
// left of that edge, which is the inside of a clockwise polygon and the outside of an
// anticlockwise one.
bool InsideConvexPolygon(const glm::vec2& point, std::span<const glm::vec2> vertices);

// `value` limited to [min, max] (below min gives min, else above max gives max).
float Clamp(float value, float min, float max);

// The same angle in [−180, 180): 180 gives −180, −540 gives −180, 725 gives 5. A NaN or infinite
// angle gives NaN (it has no direction).
float NormalizeAngle(float degrees);

}  // namespace Pim::Utils::NumericExtensions
