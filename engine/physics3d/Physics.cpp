/*
 * Forwards ray and sphere queries to the current physics world, looked up anew on each call, so
 * callers need no world of their own.
 */
#include "engine/physics3d/Physics.h"

#include "engine/physics3d/PhysicsWorld.h"

namespace engine::physics3d {

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, const float maxDistance,
                                           const std::uint32_t layerMask,
                                           const TriggerQuery triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    // Without a world there is nothing to hit: the answer is an ordinary miss, not an error.
    if (world == nullptr) {
        return std::nullopt;
    }
    return world->Raycast(ray, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, const float radius,
                                              const std::uint32_t layerMask,
                                              const TriggerQuery triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (world == nullptr) {
        return {};
    }
    return world->OverlapSphere(center, radius, layerMask, triggers);
}

}  // namespace engine::physics3d
