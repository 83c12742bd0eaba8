#pragma once

#include <glm/vec3.hpp>

#include "engine/physics3d/Collider.h"

namespace engine::physics3d {

// A capsule in the object's own space: "Center", "Radius", "Height" (end to end, caps included;
// below twice the radius it is a ball) and "Direction", the axis it lies along (0 x, 1 y, 2 z;
// other numbers are refused). The object's scale along the axis stretches the height, the larger
// of the two others the radius.
class CapsuleCollider final : public Collider {
public:
    PIM_REFLECTABLE(CapsuleCollider);

    const glm::vec3& Center() const { return center; }
    void SetCenter(const glm::vec3& value);
    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }
    void SetHeight(float value);
    int Direction() const { return direction; }
    // 0, 1 or 2; anything else is logged and ignored.
    void SetDirection(int axis);

protected:
    LocalShape DescribeShape() const override;

private:
    glm::vec3 center{0.0F};
    float radius = 0.5F;
    float height = 2.0F;
    int direction = 1;
};

}  // namespace engine::physics3d
