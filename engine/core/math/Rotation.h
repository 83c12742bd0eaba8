#pragma once

// Rotations as glm quaternions, with angles in degrees at every call.
//
// Axes: +X is right, +Y is up, +Z is forward. A rotation's "forward" is rotation * AXIS_FORWARD.
// Positive angles turn by the right-hand rule about the axis: a positive yaw turns forward
// towards right, a positive pitch turns forward down, a positive roll turns right towards up.
//
// Quaternions given to these helpers need not be unit length; they are normalised first, and a
// zero quaternion counts as the identity. Every returned rotation is unit length.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

inline constexpr glm::vec3 AXIS_RIGHT{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 AXIS_UP{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 AXIS_FORWARD{0.0f, 0.0f, 1.0f};

// The rotation by `degrees` about `axis` (any length; a zero axis gives the identity).
glm::quat AngleAxis(float degrees, const glm::vec3& axis);

// Spherical interpolation along the shorter arc (q and -q are the same rotation). The unclamped
// form follows t past 0 and 1 along the same great circle, so t = 1.2 turns 20 % further than
// `to`. At t == 0 it returns `from` and at t == 1 `to`, unchanged when they are unit length.
glm::quat SlerpUnclamped(const glm::quat& from, const glm::quat& to, float t);
glm::quat SlerpClamped(const glm::quat& from, const glm::quat& to, float t);

// The angle of the smallest rotation that turns `a` into `b`, in degrees, in [0, 180].
float Angle(const glm::quat& a, const glm::quat& b);

// Turns `from` towards `to` by at most maxDegrees and never past it. A negative maxDegrees turns
// away from `to`.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

// The smallest rotation that turns direction `from` onto direction `to` (any lengths). Opposite
// directions give a half turn about an axis at right angles to `from` (about up when `from` lies
// in the horizontal plane). A zero direction gives the identity.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

// The rotation whose forward is `forward` and whose up is as close to `up` as a right angle to
// forward allows. A zero forward gives the identity. When up is zero or parallel to forward, the
// result is FromToRotation(AXIS_FORWARD, forward), still a valid rotation.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = AXIS_UP);

// Euler angles in degrees: x is pitch, y is yaw, z is roll. The rotation applies z first, then x,
// then y (q = yaw * pitch * roll, yaw outermost), so yaw always turns about the world's up.
glm::quat FromEulerDegrees(const glm::vec3& degrees);

// The inverse of FromEulerDegrees. Each angle comes back in [0, 360); pitch is chosen within
// 90 degrees of level (so 0..90 or 270..360). At straight up or down (pitch 90 or 270) yaw and
// roll turn about the same axis; roll is then 0 and yaw carries the whole turn.
glm::vec3 ToEulerDegrees(const glm::quat& rotation);

}  // namespace engine::math
