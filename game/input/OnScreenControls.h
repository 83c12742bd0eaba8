#pragma once

// OnScreenControls: four on-screen buttons as the device. The scene binds each button's press
// and release to the handlers below. A press sets one axis (up: y = 1, down: y = -1, left:
// x = -1, right: x = 1); a release clears that axis (up and down both clear y, left and right
// both clear x). The vector is cleared each time the component is enabled.

#include "game/input/PlayerInput.h"

namespace Pim::Inputs {

class OnScreenControls : public PlayerInput {
public:
    // The buttons' vector, or (0, 0) while input is disabled.
    glm::vec2 GetRaw() override;

    void UpButtonPressed() { currentRaw.y = 1.0F; }
    void DownButtonPressed() { currentRaw.y = -1.0F; }
    void LeftButtonPressed() { currentRaw.x = -1.0F; }
    void RightButtonPressed() { currentRaw.x = 1.0F; }
    void UpButtonReleased() { currentRaw.y = 0.0F; }
    void DownButtonReleased() { currentRaw.y = 0.0F; }
    void LeftButtonReleased() { currentRaw.x = 0.0F; }
    void RightButtonReleased() { currentRaw.x = 0.0F; }

    PIM_REFLECTABLE(OnScreenControls);

protected:
    void OnEnable() override { currentRaw = {0.0F, 0.0F}; }

private:
    glm::vec2 currentRaw{0.0F, 0.0F};
};

}  // namespace Pim::Inputs
