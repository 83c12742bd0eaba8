#include "engine/core/math/Rotation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Scalar.h"

namespace engine::math {

namespace {

// glm's constructor takes w first.
glm::quat Identity() {
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Leaves a quaternion that is already unit length to rounding bit for bit as it is, so the
// interpolation ends return the caller's own values.
glm::quat NormalisedOrIdentity(const glm::quat& q) {
    const float lengthSquared = glm::dot(q, q);
    if (std::abs(lengthSquared - 1.0f) < 1e-6f) {
        return q;
    }
    if (!(lengthSquared > 0.0f)) {
        return Identity();
    }
    return q / std::sqrt(lengthSquared);
}

}  // namespace

glm::quat AngleAxis(const float degrees, const glm::vec3& axis) {
    const float length = glm::length(axis);
    if (!(length > 0.0f)) {
        return Identity();
    }
    return glm::angleAxis(glm::radians(degrees), axis / length);
}

glm::quat SlerpUnclamped(const glm::quat& from, const glm::quat& to, const float t) {
    const glm::quat start = NormalisedOrIdentity(from);
    if (t == 0.0f) {
        return start;
    }
    glm::quat end = NormalisedOrIdentity(to);
    if (t == 1.0f) {
        return end;
    }
    if (glm::dot(start, end) < 0.0f) {
        end = -end;
    }
    // Work on the relative rotation start^-1 * end = (cos h, sin h * axis): its half angle h
    // comes from atan2, which stays accurate for tiny and for large angles alike, and scaling h by
    // t extrapolates along the same arc.
    const glm::quat relative = glm::conjugate(start) * end;
    const glm::vec3 imaginary(relative.x, relative.y, relative.z);
    const float sinHalf = glm::length(imaginary);
    if (sinHalf == 0.0f) {
        return start;
    }
    const float halfAngle = std::atan2(sinHalf, relative.w) * t;
    const glm::vec3 axis = imaginary / sinHalf;
    const glm::quat step(std::cos(halfAngle), axis * std::sin(halfAngle));
    return NormalisedOrIdentity(start * step);
}

glm::quat SlerpClamped(const glm::quat& from, const glm::quat& to, const float t) {
    return SlerpUnclamped(from, to, Clamp01(t));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    const glm::quat relative = glm::conjugate(a) * b;
    const float sinHalf = glm::length(glm::vec3(relative.x, relative.y, relative.z));
    // |w| picks the shorter of the two arcs; the ratio makes the result independent of length.
    return glm::degrees(2.0f * std::atan2(sinHalf, std::abs(relative.w)));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, const float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return NormalisedOrIdentity(to);
    }
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (!(fromLength > 0.0f) || !(toLength > 0.0f)) {
        return Identity();
    }
    const glm::vec3 a = from / fromLength;
    const glm::vec3 b = to / toLength;
    const float cosine = glm::dot(a, b);
    if (cosine < -0.999999f) {
        // Any axis at right angles to `a` will do; prefer up so a horizontal about-turn keeps the
        // rotation upright.
        glm::vec3 axis = glm::cross(glm::cross(a, AXIS_UP), a);
        if (glm::length(axis) < 1e-3f) {
            axis = glm::cross(a, AXIS_RIGHT);
        }
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    // With angle θ between a and b, (1 + cos θ, a × b) = 2 cos(θ/2) (cos(θ/2), sin(θ/2) axis):
    // normalised, it is the rotation by θ about a × b, with no trigonometry.
    return NormalisedOrIdentity(glm::quat(1.0f + cosine, glm::cross(a, b)));
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float forwardLength = glm::length(forward);
    if (!(forwardLength > 0.0f)) {
        return Identity();
    }
    const glm::vec3 f = forward / forwardLength;
    glm::vec3 right = glm::cross(up, f);
    const float rightLength = glm::length(right);
    if (!(rightLength > 1e-6f * glm::length(up))) {
        return FromToRotation(AXIS_FORWARD, f);
    }
    right /= rightLength;
    const glm::vec3 trueUp = glm::cross(f, right);
    return NormalisedOrIdentity(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

glm::quat FromEulerDegrees(const glm::vec3& degrees) {
    const glm::dvec3 radians = glm::radians(glm::dvec3(degrees));
    const glm::dquat yaw = glm::angleAxis(radians.y, glm::dvec3(0.0, 1.0, 0.0));
    const glm::dquat pitch = glm::angleAxis(radians.x, glm::dvec3(1.0, 0.0, 0.0));
    const glm::dquat roll = glm::angleAxis(radians.z, glm::dvec3(0.0, 0.0, 1.0));
    return NormalisedOrIdentity(glm::quat(yaw * pitch * roll));
}

// With R = Ry(yaw) * Rx(pitch) * Rz(roll) and m(row, col):
//   m(1,2) = -sin pitch,  m(0,2) = sin yaw cos pitch,  m(2,2) = cos yaw cos pitch,
//   m(1,0) = sin roll cos pitch,  m(1,1) = cos roll cos pitch.
// At cos pitch == 0 only yaw -/+ roll is defined; with roll 0, yaw = atan2(-m(2,0), m(0,0)).
// The matrix is built in double, so it is exact for the float quaternion and the gimbal test can
// sit below float precision.
glm::vec3 ToEulerDegrees(const glm::quat& rotation) {
    // Normalised in double too: a float quaternion a rounding step off unit length gives a
    // matrix that is not quite a rotation, which upsets the angles near straight up and down.
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(NormalisedOrIdentity(rotation))));
    // glm matrices are indexed [column][row].
    const auto at = [&m](const int row, const int column) { return m[column][row]; };
    const double cosPitch = std::hypot(at(0, 2), at(2, 2));
    const double pitch = std::atan2(-at(1, 2), cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch > 1e-6) {
        yaw = std::atan2(at(0, 2), at(2, 2));
        roll = std::atan2(at(1, 0), at(1, 1));
    } else {
        yaw = std::atan2(-at(2, 0), at(0, 0));
    }
    const glm::dvec3 degrees = glm::degrees(glm::dvec3(pitch, yaw, roll));
    return {Repeat(static_cast<float>(degrees.x), 360.0f),
            Repeat(static_cast<float>(degrees.y), 360.0f),
            Repeat(static_cast<float>(degrees.z), 360.0f)};
}

}  // namespace engine::math
