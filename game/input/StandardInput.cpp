/*
 * Reads the vector from the platform's axes on each call instead of using the smoothed state of
 * the base class.
 */
#include "game/input/StandardInput.h"

#include "engine/input/Input.h"

namespace Pim::Inputs {

glm::vec2 StandardInput::GetRaw() {
    if (!InputEnabled) {
        return {0.0F, 0.0F};
    }
    const engine::input::Input& input = engine::input::Input::Current();
    return {input.GetAxisRaw("Horizontal"), input.GetAxisRaw("Vertical")};
}

glm::vec2 StandardInput::GetSmoothed() {
    // This override replaces the base class's version together with its InputEnabled test, so the
    // test is repeated here.
    if (!InputEnabled) {
        return {0.0F, 0.0F};
    }
    const engine::input::Input& input = engine::input::Input::Current();
    return {input.GetAxis("Horizontal"), input.GetAxis("Vertical")};
}

PIM_REFLECT(StandardInput, "Pim.Inputs.StandardInput", .Base<PlayerInput>());

}  // namespace Pim::Inputs
