#pragma once

// Internal: the Bullet side of one collider, and the conversions between glm and Bullet.

#include <btBulletCollisionCommon.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/math/Ray.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/PhysicsTypes.h"
#include "engine/physics3d/RigidbodyParts.h"

namespace engine {
class Transform;
}

namespace engine::physics3d {

class PhysicsWorld;
class Rigidbody;

inline btVector3 ToBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// Whether every part is a finite number.
inline bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
inline bool Finite(const btQuaternion& q) {
    return std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
           std::isfinite(q.w());
}

// The collider behind a Bullet object (its user pointer), or null (a rigid body's object, or a
// query's own probe).
inline Collider* ColliderOf(const btCollisionObject* object) {
    return object != nullptr && object->getUserIndex() == detail::COLLIDER_OBJECT
               ? static_cast<Collider*>(object->getUserPointer())
               : nullptr;
}

// The hit of a Bullet ray that ran `reach` world units along `ray`, on `collider`.
inline RaycastHit HitAlong(const Ray& ray, const float reach,
                           const btCollisionWorld::ClosestRayResultCallback& result,
                           Collider* collider) {
    RaycastHit hit;
    hit.Distance = result.m_closestHitFraction * reach;
    hit.Point = ray.GetPoint(hit.Distance);
    hit.Normal = glm::normalize(ToGlm(result.m_hitNormalWorld));
    hit.Collider = collider;
    return hit;
}

namespace detail {

struct ColliderBody {
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;

    // The shape as built: its kind, its sizes after the world scale, and for meshes the scaled
    // vertices with their triangles (for ClosestPoint).
    Collider::LocalShape::Kind kind = Collider::LocalShape::Kind::Empty;
    glm::vec3 localCenter{0.0F};
    glm::vec3 halfExtents{0.0F};
    float radius = 0.0F;
    float halfHeight = 0.0F;  // capsule: half the length of the segment between the cap centres
    int axis = 1;
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    glm::vec3 builtScale{1.0F};
    bool built = false;
    bool shapeStale = true;

    // The world pose of the shape's frame (its centre, the object's rotation).
    glm::vec3 origin{0.0F};
    glm::quat rotation{1.0F, 0.0F, 0.0F, 0.0F};
    // Transform::PoseChangeCount() when the pose was last read.
    std::uint64_t syncedAt = 0;

    PhysicsWorld* world = nullptr;
    // The body whose shape it is part of, or null; whether it joined the world as a trigger,
    // and the broadphase group and mask it is in.
    Rigidbody* attached = nullptr;
    bool trigger = false;
    int group = GROUP_FIXED;
    int mask = MASK_FIXED;
    // The collider's transform and its ancestors, nearest first, as they were at the last sync.
    // Any change to that line of parents is a SetParent of one of them, which stamps it, so the
    // walk in MovedSince meets that one before any transform that has since left the line.
    std::vector<const Transform*> chain;
    // Order of joining the world (OverlapSphere's order).
    std::uint64_t serial = 0;
};

// Whether a transform of `chain` (ColliderBody::chain) took a pose change stamp after `stamp`.
bool MovedSince(const std::vector<const Transform*>& chain, std::uint64_t stamp);

}  // namespace detail
}  // namespace engine::physics3d
