/*
 * Supplies the sphere form of a collider: the setters store the new value before calling
 * ShapeChanged, and DescribeShape hands the current centre and radius to the base class.
 */
#include "engine/physics3d/SphereCollider.h"

namespace engine::physics3d {

PIM_REFLECT(SphereCollider, "engine.physics3d.SphereCollider",
            .Base<Collider>()
                .Property("Center", &SphereCollider::Center, &SphereCollider::SetCenter)
                .Property("Radius", &SphereCollider::Radius, &SphereCollider::SetRadius));

void SphereCollider::SetCenter(const glm::vec3& value) {
    center = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(const float value) {
    // The sign is kept, and DescribeShape passes it on unchanged.
    radius = value;
    ShapeChanged();
}

Collider::LocalShape SphereCollider::DescribeShape() const {
    LocalShape shape;
    shape.Shape = LocalShape::Kind::Sphere;
    shape.Center = center;
    shape.Radius = radius;
    return shape;
}

}  // namespace engine::physics3d
