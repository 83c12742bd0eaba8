#include "engine/core/math/Bounds.h"

#include <algorithm>
#include <limits>

namespace engine {

Bounds::Bounds(const glm::vec3& center, const glm::vec3& size)
    : low(center - glm::abs(size) * 0.5f), high(center + glm::abs(size) * 0.5f) {}

Bounds Bounds::FromMinMax(const glm::vec3& corner, const glm::vec3& oppositeCorner) {
    Bounds bounds;
    bounds.low = glm::min(corner, oppositeCorner);
    bounds.high = glm::max(corner, oppositeCorner);
    return bounds;
}

void Bounds::Encapsulate(const glm::vec3& point) {
    low = glm::min(low, point);
    high = glm::max(high, point);
}

void Bounds::Encapsulate(const Bounds& other) {
    low = glm::min(low, other.low);
    high = glm::max(high, other.high);
}

void Bounds::Expand(const float amount) {
    const glm::vec3 center = Center();
    const glm::vec3 extents = glm::max(Extents() + glm::vec3(amount * 0.5f), glm::vec3(0.0f));
    low = center - extents;
    high = center + extents;
}

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(low, other.high)) &&
           glm::all(glm::lessThanEqual(other.low, high));
}

bool Bounds::Contains(const glm::vec3& point) const {
    return glm::all(glm::lessThanEqual(low, point)) && glm::all(glm::lessThanEqual(point, high));
}

glm::vec3 Bounds::ClosestPoint(const glm::vec3& point) const {
    return glm::clamp(point, low, high);
}

float Bounds::SqrDistance(const glm::vec3& point) const {
    const glm::vec3 offset = point - ClosestPoint(point);
    return glm::dot(offset, offset);
}

// Slab test: on each axis the ray is inside the box's slab for a range of distances, and it meets
// the box where the three ranges overlap. On an axis the ray runs parallel to, the origin either
// lies within the slab (no limit on the range) or the ray misses outright; testing that directly
// avoids the 0 * infinity of the division form.
std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
    const glm::vec3& origin = ray.Origin();
    const glm::vec3& direction = ray.Direction();
    float enter = 0.0f;
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (direction[axis] == 0.0f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) {
                return std::nullopt;
            }
            continue;
        }
        const float inverse = 1.0f / direction[axis];
        float nearDistance = (low[axis] - origin[axis]) * inverse;
        float farDistance = (high[axis] - origin[axis]) * inverse;
        if (nearDistance > farDistance) {
            std::swap(nearDistance, farDistance);
        }
        enter = std::max(enter, nearDistance);
        exit = std::min(exit, farDistance);
        if (enter > exit) {
            return std::nullopt;
        }
    }
    return enter;
}

}  // namespace engine
