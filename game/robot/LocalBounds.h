#pragma once
// The box around every mesh vertex of an object tree, in the local space of its root: how a
// robot part, a robot model and a robot box measure themselves before they are placed.

#include "engine/core/math/Bounds.h"

namespace engine {
class Transform;
}

namespace Pim {

// Maps each vertex of every MeshFilter on `root` and its descendants switched on within it
// (ActiveWithin; depth-first, in scene order) through (root world-to-local) x (holder
// local-to-world). The first vertex starts a box of zero size, later ones grow it; with no vertex
// at all, the empty box at the origin.
engine::Bounds GenerateLocalBounds(const engine::Transform& root);

// Whether `object` and its ancestors below `root` are switched on; whether `root` itself and what
// lies above it are does not count, so a robot hidden with its box still has its parts and its
// size.
bool ActiveWithin(const engine::Transform& object, const engine::Transform& root);

}  // namespace Pim
