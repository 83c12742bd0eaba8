#pragma once

// An infinite plane: the points p with dot(Normal, p) + Distance == 0. The normal is unit length
// and points to the plane's positive side.

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/math/Ray.h"

namespace engine {

class Plane {
public:
    // The plane through `point` facing `normal` (normalised here). A zero normal gives a plane that
    // every query treats as absent: distances are 0 and rays never hit it.
    Plane(const glm::vec3& normal, const glm::vec3& point);

    const glm::vec3& Normal() const { return normal; }
    // The world origin's signed distance from the plane: GetDistanceToPoint({0, 0, 0}).
    float Distance() const { return distance; }

    // Signed distance from the plane to `point`, positive on the side the normal points to.
    float GetDistanceToPoint(const glm::vec3& point) const;

    // The point of the plane nearest to `point`.
    glm::vec3 ClosestPointOnPlane(const glm::vec3& point) const;

    // The distance along the ray to where it meets the plane, from either side. No value when the
    // ray runs parallel to the plane (even within it) or when the plane lies behind the origin;
    // an origin on the plane gives 0.
    std::optional<float> Raycast(const Ray& ray) const;

private:
    glm::vec3 normal;
    float distance = 0.0f;
};

}  // namespace engine
