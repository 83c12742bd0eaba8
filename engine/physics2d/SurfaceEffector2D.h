#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine::physics2d {

// Makes the colliders on its object a moving surface, like a conveyor belt: bodies touching them
// are carried along the surface at Speed (metres per second; positive carries a body on top to
// the right, one underneath to the left), as far as friction lets them.
class SurfaceEffector2D final : public Component {
public:
    PIM_REFLECTABLE(SurfaceEffector2D);

    float Speed = 1.0F;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::physics2d
