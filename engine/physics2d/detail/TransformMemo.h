#pragma once
// Telling cheaply that a transform has not moved since the world last looked. Internal to the
// module; free of Box2D, so the components' headers can hold one.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace engine::physics2d::detail {

// What a root transform's local pose was when last seen: while it is the same the pose has not
// moved, which is far cheaper to tell than working the pose out. An object with a parent is
// never taken as unmoved, since its parent may have moved.
class TransformMemo {
public:
    bool Unmoved(const Transform& transform) const;
    void Remember(const Transform& transform);

private:
    bool root = false;
    glm::vec3 localPosition{0.0F};
    glm::quat localRotation{1.0F, 0.0F, 0.0F, 0.0F};
};

}  // namespace engine::physics2d::detail
