#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

// How SetParent treats the moved object's pose.
enum class ParentMode {
    KeepWorld,  // world position, rotation and (as far as it can be expressed) scale stay put
    KeepLocal,  // local position, rotation and scale are kept, so the world pose follows the parent
};

// The pose of a GameObject and its place in the hierarchy. Every object has exactly one, first in
// its component list. Positions are in metres (world units), rotations are unit quaternions,
// Euler angles are in degrees. Local values are relative to the parent (to the world for a root).
//
// Conventions: Right is +x, Up is +y, Forward is +z of the object's rotation. Euler angles (x, y,
// z) mean a rotation of z degrees about Z, then x about X, then y about Y (q = qY * qX * qZ, the
// convention of engine/core/math/Rotation.h); read back, each angle lies in [0, 360).
class Transform final : public Component {
public:
    // ---- Hierarchy ----
    Transform* Parent() const;
    // Makes this object a child of `parent` (at the end of its children), or a root of its own
    // scene when `parent` is null. Moving under an object of another scene moves it into that
    // scene. Making an object its own ancestor is logged as an error and ignored. Active-and-
    // enabled states that change run OnEnable/OnDisable as with SetActive.
    void SetParent(Transform* parent, ParentMode mode = ParentMode::KeepWorld);
    std::size_t ChildCount() const;
    Transform& GetChild(std::size_t index) const;
    // The direct child called `name`, or a descendant for a path "a/b/c"; inactive children
    // count. Null when there is none.
    Transform* Find(std::string_view nameOrPath) const;
    // Place among the siblings (among the scene's roots for a root). Setting clamps to the range.
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    Transform& Root() const;
    // Destroys every child (deferred, like Destroy); the children stay until the end of the frame.
    void DestroyAllChildren();

    // ---- Local pose ----
    const glm::vec3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& position) {
        localPosition = position;
        MarkPoseChanged();
    }
    const glm::quat& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& scale) {
        localScale = scale;
        MarkPoseChanged();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    // ---- World pose ----
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    // The world scale as far as a vector can hold it (exact without skew from rotated parents).
    glm::vec3 LossyScale() const;

    glm::vec3 Right() const;
    glm::vec3 Up() const;
    glm::vec3 Forward() const;

    // ---- Conversions ----
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    // A point: scale, rotation and position apply.
    glm::vec3 TransformPoint(const glm::vec3& localPoint) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& worldPoint) const;
    // A vector: scale and rotation apply, position does not.
    glm::vec3 TransformVector(const glm::vec3& localVector) const;
    glm::vec3 InverseTransformVector(const glm::vec3& worldVector) const;
    // A direction: rotation only, so its length is kept.
    glm::vec3 TransformDirection(const glm::vec3& localDirection) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& worldDirection) const;

    // Moves by `offset` in world space, or turns by `degrees` (Euler, see above) in local space.
    void Translate(const glm::vec3& offset) { SetPosition(Position() + offset); }
    void Rotate(const glm::vec3& degrees);

    // The local matrix (parent space from local space).
    glm::mat4 LocalMatrix() const;

    // ---- Change stamps ----
    // Every change of any transform's local pose or parent takes the next number of one
    // process-wide count; PoseChangeCount is the latest, PoseChangeStamp the one this transform
    // took last (0 before its first change). A world pose has changed since count n exactly when
    // the transform or one of its ancestors carries a stamp above n, so a cache of world poses
    // (the 3D physics world's colliders) finds what moved without recomputing every pose.
    static std::uint64_t PoseChangeCount() { return poseChangeCount; }
    std::uint64_t PoseChangeStamp() const { return poseChangeStamp; }

private:
    friend class GameObject;

    void MarkPoseChanged() { poseChangeStamp = ++poseChangeCount; }

    static inline std::uint64_t poseChangeCount = 0;  // main thread only
    std::uint64_t poseChangeStamp = 0;

    glm::vec3 localPosition{0.0F};
    glm::quat localRotation{1.0F, 0.0F, 0.0F, 0.0F};
    glm::vec3 localScale{1.0F};
};

}  // namespace engine
