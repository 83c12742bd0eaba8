/*
 * Registers the button handlers by name, so that scene content can bind to them, and gates the
 * vector they write.
 */
#include "game/input/OnScreenControls.h"

namespace Pim::Inputs {

// InputEnabled is tested on reading, not in the handlers: they keep writing while input is
// disabled, so a button still held counts again as soon as input is enabled.
glm::vec2 OnScreenControls::GetRaw() {
    return InputEnabled ? currentRaw : glm::vec2(0.0F, 0.0F);
}

PIM_REFLECT(OnScreenControls, "Pim.Inputs.OnScreenControls",
            .Base<PlayerInput>()
                .Method("UpButtonPressed", &OnScreenControls::UpButtonPressed)
                .Method("DownButtonPressed", &OnScreenControls::DownButtonPressed)
                .Method("LeftButtonPressed", &OnScreenControls::LeftButtonPressed)
                .Method("RightButtonPressed", &OnScreenControls::RightButtonPressed)
                .Method("UpButtonReleased", &OnScreenControls::UpButtonReleased)
                .Method("DownButtonReleased", &OnScreenControls::DownButtonReleased)
                .Method("LeftButtonReleased", &OnScreenControls::LeftButtonReleased)
                .Method("RightButtonReleased", &OnScreenControls::RightButtonReleased));

}  // namespace Pim::Inputs
