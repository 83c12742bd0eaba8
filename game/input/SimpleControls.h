#pragma once

// SimpleControls: walks its object on the ground plane from a device's smoothed vector. Each
// frame, m = (s.x, 0, s.y) for the smoothed s (x right, z forward, world space); the object moves
// by m x Speed x frame time and, when m is longer than 0.0001, turns to look along m (world up).
// Without an Input it stands still.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "game/input/PlayerInput.h"

namespace Pim {

class SimpleControls : public engine::Component {
public:
    // Units per second at full deflection.
    float Speed = 1.0F;
    engine::Ref<Inputs::PlayerInput> Input;

    PIM_REFLECTABLE(SimpleControls);

protected:
    void Update() override;
};

}  // namespace Pim
