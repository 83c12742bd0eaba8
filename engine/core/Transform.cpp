/*
 * Keeps an object's pose relative to its parent and derives world poses on demand by walking up
 * the Parent() chain, so moving a parent moves its descendants without updating them. World
 * setters convert into the parent's space, store the local value and call MarkPoseChanged.
 * Hierarchy edits move ownership: a GameObject sits in its parent's `children` or, without a
 * parent, in its scene's `roots`, and SetParent carries it from one list to the other.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/core/math/Rotation.h"

namespace engine {

namespace {
glm::vec3 DiagonalOf(const glm::mat3& m) {
    return {m[0][0], m[1][1], m[2][2]};
}
}  // namespace

// ---- Hierarchy ----

Transform* Transform::Parent() const {
    GameObject* parent = GetGameObject().parent;
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* newParent, ParentMode mode) {
    GameObject& self = GetGameObject();
    if (newParent == Parent()) {
        return;
    }
    if (self.IsBeingDestroyed() ||
        (newParent != nullptr && newParent->GetGameObject().IsBeingDestroyed())) {
        Log::Error(
            "cannot change the parent of an object that is being destroyed, or move an "
            "object under one",
            &self);
        return;
    }
    // IsChildOf also matches the object itself, so this refuses self-parenting too. A cycle would
    // make the walks up Parent() endless.
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        Log::Error("cannot make \"" + self.Name() + "\" a child of its own descendant \"" +
                       newParent->GetGameObject().Name() + "\"",
                   &self);
        return;
    }
    // Read before Detach, while the old parent chain still defines the world pose.
    const glm::mat4 world = LocalToWorldMatrix();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();

    std::unique_ptr<GameObject> owned = self.Detach();
    if (newParent != nullptr) {
        GameObject& parentObject = newParent->GetGameObject();
        self.parent = &parentObject;
        parentObject.children.push_back(std::move(owned));
        if (self.scene != parentObject.scene) {
            self.SetSceneInTree(*parentObject.scene);
        }
    } else {
        // A new root stays in the scene it was already in.
        self.scene->roots.push_back(std::move(owned));
    }

    // KeepWorld cancels the new parent's transform: under an unrotated parent at x = 10 with scale
    // 2, an object at world x = 14 gets local x = 2. Skew does not fit in localScale and is lost.
    // Otherwise the local fields stay as they are, and the object takes its place relative to the
    // new parent.
    if (mode == ParentMode::KeepWorld) {
        if (newParent != nullptr) {
            const glm::mat4 local = newParent->WorldToLocalMatrix() * world;
            localPosition = glm::vec3(local[3]);
            localRotation = glm::normalize(glm::inverse(newParent->Rotation()) * worldRotation);
            localScale = DiagonalOf(glm::mat3_cast(glm::inverse(localRotation)) * glm::mat3(local));
        } else {
            localPosition = glm::vec3(world[3]);
            localRotation = worldRotation;
            localScale = worldScale;
        }
    }
    MarkPoseChanged();
    Engine::Current().lifecycle->RefreshTree(self);
}

std::size_t Transform::ChildCount() const {
    return GetGameObject().children.size();
}

Transform& Transform::GetChild(std::size_t index) const {
    return GetGameObject().children.at(index)->GetTransform();
}

// Takes one path part per round and looks at direct children only: "Arm/Hand" finds child "Arm",
// then "Hand" under it. The first child with the name is taken without turning back, so a second
// "Arm" is not tried when the first has no "Hand".
Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* at = this;
    std::string_view rest = nameOrPath;
    while (at != nullptr) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : at->GetGameObject().children) {
            if (child->Name() == part) {
                next = &child->GetTransform();
                break;
            }
        }
        if (slash == std::string_view::npos || next == nullptr) {
            return const_cast<Transform*>(next);
        }
        at = next;
        rest = rest.substr(slash + 1);
    }
    return nullptr;
}

std::size_t Transform::SiblingIndex() const {
    const GameObject& self = GetGameObject();
    const auto& owners = self.OwnerList();
    for (std::size_t i = 0; i < owners.size(); ++i) {
        if (owners[i].get() == &self) {
            return i;
        }
    }
    return 0;
}

// An index past the end means last place. Rotating just the span between the two places keeps the
// others in order: in A B C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C.
void Transform::SetSiblingIndex(std::size_t index) {
    auto& owners = GetGameObject().OwnerList();
    const std::size_t from = SiblingIndex();
    const std::size_t to = std::min(index, owners.size() - 1);
    if (from < to) {
        std::rotate(owners.begin() + static_cast<std::ptrdiff_t>(from),
                    owners.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    owners.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    } else if (to < from) {
        std::rotate(owners.begin() + static_cast<std::ptrdiff_t>(to),
                    owners.begin() + static_cast<std::ptrdiff_t>(from),
                    owners.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(GetGameObject().OwnerList().size() - 1);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at != nullptr; at = at->Parent()) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform& Transform::Root() const {
    const Transform* at = this;
    while (Transform* parent = at->Parent()) {
        at = parent;
    }
    return const_cast<Transform&>(*at);
}

void Transform::DestroyAllChildren() {
    // Destruction is deferred, so `children` does not change under the loop and still holds these
    // objects right after the call.
    for (const auto& child : GetGameObject().children) {
        Destroy(*child);
    }
}

// ---- Local pose ----

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // mat4_cast yields a pure rotation only for a unit quaternion, so the length is taken out
    // here.
    localRotation = glm::normalize(rotation);
    MarkPoseChanged();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return math::ToEulerDegrees(localRotation);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation = math::FromEulerDegrees(degrees);
    MarkPoseChanged();
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    localPosition = position;
    // Marks the change for the position as well.
    SetLocalRotation(rotation);
}

glm::mat4 Transform::LocalMatrix() const {
    // Scales first, then rotates, then moves: unrotated, with scale 2 and position x = 5, the
    // local point x = 1 lands on 7.
    return glm::translate(glm::mat4(1.0F), localPosition) * glm::mat4_cast(localRotation) *
           glm::scale(glm::mat4(1.0F), localScale);
}

// ---- World pose ----

glm::vec3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& position) {
    const Transform* parent = Parent();
    localPosition = parent != nullptr ? parent->InverseTransformPoint(position) : position;
    MarkPoseChanged();
}

glm::quat Transform::Rotation() const {
    // Each parent multiplies from the left, since its rotation applies after those below it.
    glm::quat rotation = localRotation;
    for (const Transform* at = Parent(); at != nullptr; at = at->Parent()) {
        rotation = at->localRotation * rotation;
    }
    return rotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    const Transform* parent = Parent();
    // Solves parent * local = world for the local rotation.
    localRotation =
        glm::normalize(parent != nullptr ? glm::inverse(parent->Rotation()) * rotation : rotation);
    MarkPoseChanged();
}

glm::vec3 Transform::EulerAngles() const {
    return math::ToEulerDegrees(Rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(math::FromEulerDegrees(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::LossyScale() const {
    // Undo the world rotation; what is left of the linear part is scale (plus any skew, which a
    // vector cannot hold and is dropped).
    const glm::mat3 linear(LocalToWorldMatrix());
    // Without rotations, a parent scale of 2 and a local scale of 3 give 6.
    return DiagonalOf(glm::mat3_cast(glm::inverse(Rotation())) * linear);
}

glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1.0F, 0.0F, 0.0F);
}

glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0.0F, 1.0F, 0.0F);
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0.0F, 0.0F, 1.0F);
}

// ---- Conversions ----

glm::mat4 Transform::LocalToWorldMatrix() const {
    glm::mat4 matrix = LocalMatrix();
    for (const Transform* at = Parent(); at != nullptr; at = at->Parent()) {
        matrix = at->LocalMatrix() * matrix;
    }
    return matrix;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    // Needs a non-zero scale on each axis along the chain; a flattened axis has no inverse.
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& localPoint) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(localPoint, 1.0F));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& worldPoint) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(worldPoint, 1.0F));
}

glm::vec3 Transform::TransformVector(const glm::vec3& localVector) const {
    // The 3x3 part drops translation but keeps scale: for an unrotated root with scale 2 and
    // position x = 5, vector x = 1 gives 2, where TransformPoint gives 7.
    return glm::mat3(LocalToWorldMatrix()) * localVector;
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& worldVector) const {
    return glm::inverse(glm::mat3(LocalToWorldMatrix())) * worldVector;
}

glm::vec3 Transform::TransformDirection(const glm::vec3& localDirection) const {
    // Rotation only, so the length is kept whatever the scale.
    return Rotation() * localDirection;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}

void Transform::Rotate(const glm::vec3& degrees) {
    // Multiplied on the right, so the turn is about the object's own axes; on the left it would be
    // about the parent's.
    localRotation = glm::normalize(localRotation * math::FromEulerDegrees(degrees));
    MarkPoseChanged();
}

}  // namespace engine
