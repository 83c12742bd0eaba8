#pragma once
// RobotBox: one box of the workshop's row of robot boxes; its robot model stands at
// RobotPosition.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Bounds.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace Pim {

class RobotBox : public Utils::CustomComponent {
public:
    // Where the box's model stands; the box itself when not set.
    engine::Ref<engine::Transform> RobotPosition;

    engine::Transform& ModelPlace();
    // The box's meshes in its own space (LocalBounds.h), measured on first use and kept.
    const engine::Bounds& LocalBounds();

    PIM_REFLECTABLE(RobotBox);

private:
    bool measured = false;
    engine::Bounds bounds;
};

}  // namespace Pim
