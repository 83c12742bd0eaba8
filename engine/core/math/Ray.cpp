/*
 * Normalises the ray's direction once, at construction, skipping the division for a zero length.
 */
#include "engine/core/math/Ray.h"

namespace engine {

Ray::Ray(const glm::vec3& origin, const glm::vec3& direction) : origin(origin), direction(0.0f) {
    const float length = glm::length(direction);
    if (length > 0.0f) {
        this->direction = direction / length;
    }
}

}  // namespace engine
