#pragma once

#include <glm/vec3.hpp>

#include "engine/physics3d/Collider.h"

namespace engine::physics3d {

// A ball in the object's own space: "Center" and "Radius" (world units before the object's scale,
// of which the largest axis applies; a negative radius counts as its magnitude).
class SphereCollider final : public Collider {
public:
    PIM_REFLECTABLE(SphereCollider);

    const glm::vec3& Center() const { return center; }
    void SetCenter(const glm::vec3& value);
    float Radius() const { return radius; }
    void SetRadius(float value);

protected:
    LocalShape DescribeShape() const override;

private:
    glm::vec3 center{0.0F};
    float radius = 0.5F;
};

}  // namespace engine::physics3d
