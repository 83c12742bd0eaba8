#pragma once

// The 3D queries on the current world (PhysicsWorld::Current), for game code that asks "what is
// under the finger" or "what is near this point". Without a world there is nothing to find: no
// hit and an empty list. PhysicsWorld.h says what each query promises.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/math/Ray.h"
#include "engine/physics3d/PhysicsTypes.h"

namespace engine::physics3d {

class Collider;

class Physics {
public:
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = UNLIMITED_DISTANCE,
                                             std::uint32_t layerMask = ALL_LAYERS,
                                             TriggerQuery triggers = TriggerQuery::Include);
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                std::uint32_t layerMask = ALL_LAYERS,
                                                TriggerQuery triggers = TriggerQuery::Include);
};

}  // namespace engine::physics3d
