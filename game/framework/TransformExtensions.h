#pragma once

// Transform operations: distances, ancestry, setting one coordinate, ordering children by name
// and destroying children. Positions are in metres.

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace Pim::Utils::TransformExtensions {

// Between the world positions.
float Distance(const engine::Transform& a, const engine::Transform& b);
float DistanceSqr(const engine::Transform& a, const engine::Transform& b);

// True when `me` is missing (null counts as the root of everything), or when `other` or one of
// its ancestors is `me` (a transform is its own ancestor). A missing `other` has no ancestors.
bool IsAncestorOf(const engine::Transform* me, const engine::Transform* other);
// IsAncestorOf(other, me).
bool IsDescendantOf(const engine::Transform* me, const engine::Transform* other);

// One world (or local) coordinate; the other two stay as they are now.
void SetPositionX(engine::Transform& transform, float x);
void SetPositionY(engine::Transform& transform, float y);
void SetPositionZ(engine::Transform& transform, float z);
void SetLocalPositionX(engine::Transform& transform, float x);
void SetLocalPositionY(engine::Transform& transform, float y);
void SetLocalPositionZ(engine::Transform& transform, float z);

// Puts the children in order of their objects' names, as a person reads them: letters compare
// without regard to case first ("apple" < "Banana" < "cherry"), a lower-case letter before its
// capital when that is all that differs, and equal names keep their order. Local poses stay
// unchanged, and the children never leave the parent (so no enable or disable callbacks run).
void SortChildrenByName(engine::Transform& transform);

// Destroys every child's object at the end of the frame (the children are collected first).
void DestroyChildren(engine::Transform& parent);

}  // namespace Pim::Utils::TransformExtensions
