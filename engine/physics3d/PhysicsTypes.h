#pragma once

// Values the 3D queries take and give.

#include <cstdint>
#include <limits>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace engine::physics3d {

class Collider;

// Every layer: bit n of a layer mask stands for layer n.
inline constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFU;
// A ray without a length limit.
inline constexpr float UNLIMITED_DISTANCE = std::numeric_limits<float>::infinity();

// Whether a query reports trigger colliders.
enum class TriggerQuery {
    Include,  // triggers are hit and overlapped like solid colliders
    Ignore,   // triggers are passed through
};

// Where a ray met a collider. The collider handle reads empty once the collider is destroyed.
struct RaycastHit {
    // World space.
    glm::vec3 Point{0.0F};
    // Unit normal of the surface at Point, pointing back towards the ray's side.
    glm::vec3 Normal{0.0F};
    // World units along the ray from its origin to Point.
    float Distance = 0.0F;
    Ref<physics3d::Collider> Collider;
};

}  // namespace engine::physics3d
