#pragma once

#include <glm/vec3.hpp>

#include "engine/physics3d/Collider.h"

namespace engine::physics3d {

// A box in the object's own space: "Center" and "Size" (edge lengths, world units before the
// object's scale; a negative edge counts as its magnitude).
class BoxCollider final : public Collider {
public:
    PIM_REFLECTABLE(BoxCollider);

    const glm::vec3& Center() const { return center; }
    void SetCenter(const glm::vec3& value);
    const glm::vec3& Size() const { return size; }
    void SetSize(const glm::vec3& value);

protected:
    LocalShape DescribeShape() const override;

private:
    glm::vec3 center{0.0F};
    glm::vec3 size{1.0F};
};

}  // namespace engine::physics3d
