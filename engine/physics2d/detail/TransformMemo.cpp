/*
 * Stores a transform's local pose and compares it exactly later; it reports unmoved only if there
 * was no parent at the last Remember and is none now.
 */
#include "engine/physics2d/detail/TransformMemo.h"

#include "engine/core/Transform.h"

namespace engine::physics2d::detail {

bool TransformMemo::Unmoved(const Transform& transform) const {
    return root && transform.Parent() == nullptr && transform.LocalPosition() == localPosition &&
           transform.LocalRotation() == localRotation;
}

void TransformMemo::Remember(const Transform& transform) {
    root = transform.Parent() == nullptr;
    localPosition = transform.LocalPosition();
    localRotation = transform.LocalRotation();
}

}  // namespace engine::physics2d::detail
