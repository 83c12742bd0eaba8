#pragma once

// Internal: the Bullet side of one rigid body.

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace engine::physics3d {

class Collider;
class PhysicsWorld;

namespace detail {

// What a Bullet object's user index says it stands for.
inline constexpr int COLLIDER_OBJECT = 1;
inline constexpr int RIGIDBODY_OBJECT = 2;

// Broadphase groups. A collider on a body keeps its own object for the queries, in a group that
// meets nothing; the body's compound shape does the colliding.
inline constexpr int GROUP_BODY = 1;          // a rigid body's compound of solid colliders
inline constexpr int GROUP_FIXED = 2;         // a solid collider without a body
inline constexpr int GROUP_TRIGGER = 4;       // a trigger without a body
inline constexpr int GROUP_BODY_TRIGGER = 8;  // a trigger that moves with a body
inline constexpr int GROUP_PASSENGER = 16;    // a solid collider that a body's compound holds
inline constexpr int MASK_BODY = GROUP_BODY | GROUP_FIXED | GROUP_TRIGGER | GROUP_BODY_TRIGGER;
inline constexpr int MASK_FIXED = GROUP_BODY | GROUP_BODY_TRIGGER;
inline constexpr int MASK_TRIGGER = GROUP_BODY;
inline constexpr int MASK_BODY_TRIGGER = GROUP_BODY | GROUP_FIXED;
inline constexpr int MASK_PASSENGER = 0;

struct RigidbodyParts {
    RigidbodyParts();

    btCompoundShape compound{true, 0};
    btRigidBody body;
    PhysicsWorld* world = nullptr;

    // The solid colliders in the compound, child i of the compound being solids[i], and the
    // triggers that move with the body.
    std::vector<Collider*> solids;
    std::vector<Collider*> triggers;
    // Each solid's shape frame in the body's frame, as last put into the compound.
    std::vector<btTransform> childPoses;
    // Shapes a solid replaced while the compound still held them, freed once it is rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::vector<std::unique_ptr<btTriangleMesh>> retiredMeshes;
    bool compoundStale = true;

    // The transform and its ancestors (ColliderBody::chain) and the stamp when the body last
    // wrote or read its transform; the pose it wrote then.
    std::vector<const Transform*> chain;
    std::uint64_t syncedAt = 0;
    glm::vec3 writtenPosition{0.0F};
    glm::quat writtenRotation{1.0F, 0.0F, 0.0F, 0.0F};
    // A kinematic body's goal for the next step (MovePosition, MoveRotation).
    std::optional<glm::vec3> movePosition;
    std::optional<glm::quat> moveRotation;
    // Velocities as the step began (for the speed of an enter).
    glm::vec3 velocityBefore{0.0F};
    glm::vec3 angularVelocityBefore{0.0F};
};

}  // namespace detail
}  // namespace engine::physics3d
