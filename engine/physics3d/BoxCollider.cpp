/*
 * Holds a box's centre and edge lengths; each setter stores its value before calling ShapeChanged,
 * so a description asked for from then on has the new one.
 */
#include "engine/physics3d/BoxCollider.h"

namespace engine::physics3d {

PIM_REFLECT(BoxCollider, "engine.physics3d.BoxCollider",
            .Base<Collider>()
                .Property("Center", &BoxCollider::Center, &BoxCollider::SetCenter)
                .Property("Size", &BoxCollider::Size, &BoxCollider::SetSize));

void BoxCollider::SetCenter(const glm::vec3& value) {
    center = value;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& value) {
    size = value;
    ShapeChanged();
}

// Fills only what a box needs, passing Size on with its sign.
Collider::LocalShape BoxCollider::DescribeShape() const {
    LocalShape shape;
    shape.Shape = LocalShape::Kind::Box;
    shape.Center = center;
    shape.Size = size;
    return shape;
}

}  // namespace engine::physics3d
