/*
 * Holds a capsule's measures and hands them out unscaled through DescribeShape. Each setter stores
 * its value before calling ShapeChanged, so a description made from then on is up to date.
 */
#include "engine/physics3d/CapsuleCollider.h"

#include <string>

#include "engine/core/Log.h"

namespace engine::physics3d {

PIM_REFLECT(CapsuleCollider, "engine.physics3d.CapsuleCollider",
            .Base<Collider>()
                .Property("Center", &CapsuleCollider::Center, &CapsuleCollider::SetCenter)
                .Property("Radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
                .Property("Height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight)
                .Property("Direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection)
                .Range(0, 2));

void CapsuleCollider::SetCenter(const glm::vec3& value) {
    center = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(const float value) {
    radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(const float value) {
    height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(const int axis) {
    // Checked before anything is stored: a value of 3 is logged with the axis kept, and neither
    // `direction` nor the shape changes.
    if (axis < 0 || axis > 2) {
        Log::Warning("CapsuleCollider Direction " + std::to_string(axis) +
                         " is not an axis (0 x, 1 y, 2 z); it stays " + std::to_string(direction),
                     this);
        return;
    }
    direction = axis;
    ShapeChanged();
}

// Radius and height go out as they were set, since the setters check neither; only the axis has
// been held to 0, 1 or 2.
Collider::LocalShape CapsuleCollider::DescribeShape() const {
    LocalShape shape;
    shape.Shape = LocalShape::Kind::Capsule;
    shape.Center = center;
    shape.Radius = radius;
    shape.Height = height;
    shape.Direction = direction;
    return shape;
}

}  // namespace engine::physics3d
