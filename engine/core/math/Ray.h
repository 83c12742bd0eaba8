#pragma once

// A half line: an origin and a unit direction, so distances along it are in world units.

#include <glm/glm.hpp>

namespace engine {

class Ray {
public:
    // The direction is normalised here. A zero direction stays zero: such a ray never meets a
    // plane, and meets a box only at distance 0 when its origin is inside.
    Ray(const glm::vec3& origin, const glm::vec3& direction);

    const glm::vec3& Origin() const { return origin; }
    const glm::vec3& Direction() const { return direction; }

    // The point `distance` units along the ray (behind the origin for a negative distance).
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

private:
    glm::vec3 origin;
    glm::vec3 direction;
};

}  // namespace engine
