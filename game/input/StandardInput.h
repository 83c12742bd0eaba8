#pragma once

// StandardInput: the platform's named axes "Horizontal" and "Vertical" (arrow keys or A-D and
// W-S; see engine/input/Input.h) as the device's vector. The platform smooths the axes itself,
// so this device's own physics-step smoothing does nothing and RawInput stays (0, 0).

#include "game/input/PlayerInput.h"

namespace Pim::Inputs {

class StandardInput : public PlayerInput {
public:
    // The raw axes, or (0, 0) while input is disabled.
    glm::vec2 GetRaw() override;
    // The platform-smoothed axes, or (0, 0) while input is disabled.
    glm::vec2 GetSmoothed() override;

    PIM_REFLECTABLE(StandardInput);

protected:
    void FixedUpdate() override {}
};

}  // namespace Pim::Inputs
