#include "game/framework/RectExtensions.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Transform.h"
#include "game/framework/NumericExtensions.h"

namespace Pim::Utils::RectExtensions {

namespace {
constexpr float NO_VALUE = std::numeric_limits<float>::quiet_NaN();
// A view ray closer than this to the rectangle's plane (as a cosine) counts as parallel.
constexpr float PARALLEL_LIMIT = 1e-6F;
}  // namespace

glm::vec2 GetLocalPoint(const engine::Transform& rect, const glm::vec2& screenPoint) {
    if (!NumericExtensions::IsReal(screenPoint)) {
        return {NO_VALUE, NO_VALUE};
    }
    const glm::vec3 origin(screenPoint.x, screenPoint.y, 0.0F);
    const glm::vec3 direction(0.0F, 0.0F, 1.0F);
    const glm::vec3 normal = rect.Forward();
    const float facing = glm::dot(normal, direction);
    if (std::fabs(facing) < PARALLEL_LIMIT) {
        return {NO_VALUE, NO_VALUE};
    }
    // The plane may lie on either side of the screen: an overlay is not clipped by distance.
    const float distance = glm::dot(rect.Position() - origin, normal) / facing;
    const glm::vec3 local = rect.InverseTransformPoint(origin + direction * distance);
    if (!NumericExtensions::IsReal(local)) {
        return {NO_VALUE, NO_VALUE};
    }
    return {local.x, local.y};
}

glm::vec2 GetInputPoint(const engine::Transform& rect, const glm::vec2& pointerPixel) {
    return GetLocalPoint(rect, pointerPixel);
}

}  // namespace Pim::Utils::RectExtensions
