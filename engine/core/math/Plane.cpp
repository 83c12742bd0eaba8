/*
 * Stores a plane as a unit normal and an offset, and answers every query through the signed
 * distance these give.
 */
#include "engine/core/math/Plane.h"

namespace engine {

Plane::Plane(const glm::vec3& normal, const glm::vec3& point) : normal(0.0f) {
    const float length = glm::length(normal);
    if (length > 0.0f) {
        this->normal = normal / length;
    }
    // Uses the normalised member, not the parameter that shadows it, so distances stay in world
    // units.
    distance = -glm::dot(this->normal, point);
}

float Plane::GetDistanceToPoint(const glm::vec3& point) const {
    return glm::dot(normal, point) + distance;
}

glm::vec3 Plane::ClosestPointOnPlane(const glm::vec3& point) const {
    return point - normal * GetDistanceToPoint(point);
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
    const float approach = glm::dot(ray.Direction(), normal);
    if (approach == 0.0f) {
        return std::nullopt;
    }
    const float enter = -GetDistanceToPoint(ray.Origin()) / approach;
    // Written as a negation so NaN is rejected too.
    if (!(enter >= 0.0f)) {
        return std::nullopt;
    }
    return enter;
}

}  // namespace engine
