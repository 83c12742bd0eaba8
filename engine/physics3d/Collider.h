#pragma once

// The base of the 3D colliders (BoxCollider, SphereCollider, CapsuleCollider, MeshCollider): a
// shape fixed to its object, which the 3D physics world (PhysicsWorld.h) queries.
//
// The shape follows the object's world pose: position and rotation exactly, scale as far as the
// lossy world scale (Transform::LossyScale) expresses it (a sphere takes the largest axis, a
// capsule's radius the larger of its two cross axes). A collider that is enabled on an active
// object is in the current world and is found by its queries; a disabled one is not, and its own
// Raycast misses too. Bounds and ClosestPoint answer from the shape either way.
//
// Moving the object (or any ancestor) is seen by the next query without a physics step: queries
// bring moved colliders up to date first, so a collider moved in Update is hit where it now is.
//
// Content: "engine.physics3d.<Kind>Collider" with the shape's fields, "IsTrigger", and the
// component's "enabled".

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Ray.h"
#include "engine/physics3d/PhysicsTypes.h"
#include "engine/reflect/Reflect.h"

namespace engine::physics3d {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderBody;
}

class Collider : public Component {
public:
    PIM_REFLECTABLE(Collider);

    Collider();
    ~Collider() override;

    // A trigger marks an area rather than a solid: queries report it unless told to ignore
    // triggers (TriggerQuery), bodies pass through it, and the objects on both sides hear
    // OnTriggerEnter, Stay and Exit when a body's collider meets it. The physics step reads it
    // when the collider joins the world (on enable): to change it later, disable and enable the
    // collider.
    bool IsTrigger = false;

    // The world-space box around the shape as it is now.
    Bounds GetBounds() const;
    // The point of the shape nearest to `point` (world space): the point itself when it lies
    // inside. A mesh collider gives the nearest point of its triangles (a convex one the point
    // itself when it lies inside its closed surface).
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    // The ray against this collider alone, up to `maxDistance` world units; no hit while the
    // collider is disabled.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = UNLIMITED_DISTANCE) const;

    // The world it is in (enabled on an active object while a world exists), or null.
    PhysicsWorld* World() const;
    // The rigid body whose shape it is part of (the nearest on its object or above it, while
    // both are in the world), or null for a collider fixed in place.
    Rigidbody* AttachedRigidbody() const;

    // The shape in the object's own space, before its scale.
    struct LocalShape {
        enum class Kind { Empty, Box, Sphere, Capsule, TriangleMesh, ConvexHull };
        Kind Shape = Kind::Empty;
        glm::vec3 Center{0.0F};
        // Box: edge lengths.
        glm::vec3 Size{1.0F};
        // Sphere, capsule.
        float Radius = 0.5F;
        // Capsule: end to end, caps included; Direction 0, 1, 2 for the x, y, z axis.
        float Height = 2.0F;
        int Direction = 1;
        // Meshes: vertices and index triples (borrowed for the length of the call).
        const std::vector<glm::vec3>* Vertices = nullptr;
        const std::vector<int>* Triangles = nullptr;
    };

protected:
    // The shape as the fields say now; asked whenever the collider rebuilds its shape.
    virtual LocalShape DescribeShape() const = 0;
    // A subclass calls this after a field of its shape changed, so the shape is built again.
    void ShapeChanged();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    // Brings the shape and its pose up to date with the fields and the transforms, if either
    // changed since the last time.
    void Sync() const;
    bool PoseChangedSinceSync() const;
    void BuildShape(const glm::vec3& worldScale) const;

    std::unique_ptr<detail::ColliderBody> body;
};

}  // namespace engine::physics3d
