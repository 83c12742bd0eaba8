/*
 * Small numeric helpers without state, most of them plain formulas on floats and glm vectors. The
 * polygon test builds on the cross product sign in ToTheLeftOf, and the vector overloads apply the
 * float versions per component.
 */
#include "game/framework/NumericExtensions.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace Pim::Utils::NumericExtensions {

bool IsReal(float value) {
    return std::isfinite(value);
}

bool IsReal(const glm::vec2& value) {
    return IsReal(value.x) && IsReal(value.y);
}

bool IsReal(const glm::vec3& value) {
    return IsReal(value.x) && IsReal(value.y) && IsReal(value.z);
}

float Sign(float value) {
    if (value > 0.0F) {
        return 1.0F;
    }
    if (value < 0.0F) {
        return -1.0F;
    }
    return 0.0F;
}

glm::vec2 Sign(const glm::vec2& value) {
    return {Sign(value.x), Sign(value.y)};
}

glm::vec3 Sign(const glm::vec3& value) {
    return {Sign(value.x), Sign(value.y), Sign(value.z)};
}

float Dot(const glm::vec3& a, const glm::vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

int Abs(int value) {
    return std::abs(value);
}

float Abs(float value) {
    return std::fabs(value);
}

bool ToTheLeftOf(const glm::vec2& a, const glm::vec2& b) {
    return a.x * b.y - a.y * b.x >= 0.0F;
}

glm::vec2 RotateCCW(const glm::vec2& v) {
    return {-v.y, v.x};
}

glm::vec2 RotateCW(const glm::vec2& v) {
    return {v.y, -v.x};
}

// In the anticlockwise square (0,0), (1,0), (1,1), (0,1), the point (0.5,0.5) gives -0.5 for each
// edge, so all sides agree on false and it is inside. The point (2,0.5) gives -0.5 for the first
// edge but 1 for the second, so it is outside.
bool InsideConvexPolygon(const glm::vec2& point, std::span<const glm::vec2> vertices) {
    if (vertices.empty()) {
        return true;
    }
    const auto side = [&](std::size_t i) {
        const glm::vec2& vertex = vertices[i];
        const glm::vec2& next = vertices[(i + 1) % vertices.size()];
        return ToTheLeftOf(point - vertex, next - vertex);
    };
    const bool first = side(0);
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        if (side(i) != first) {
            return false;
        }
    }
    return true;
}

// NaN fails both comparisons and comes back unchanged.
float Clamp(float value, float min, float max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

float NormalizeAngle(float degrees) {
    if (!std::isfinite(degrees)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    // Whole turns are removed first, exactly, so a huge angle (where adding 360 no longer changes
    // the float) cannot keep the loops below going for ever; within a few turns the loops give
    // the same result as they would alone.
    if (std::fabs(degrees) >= 3600.0F) {
        // fmod keeps the sign and leaves less than one turn: 3790 becomes 190, which the first
        // loop then takes to -170.
        degrees = std::fmod(degrees, 360.0F);
    }
    while (degrees >= 180.0F) {
        degrees -= 360.0F;
    }
    while (degrees < -180.0F) {
        degrees += 360.0F;
    }
    return degrees;
}

}  // namespace Pim::Utils::NumericExtensions
