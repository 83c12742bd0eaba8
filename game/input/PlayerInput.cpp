/*
 * Picks one pointer position out of the touches and the mouse, and turns a device's raw vector
 * into a smoothed one at the physics rate. FixedUpdate hands the engine's step to Smooth, which
 * pulls from the virtual GetRaw and leaves its results in rawInput and smoothInput. The pointer
 * half is static: GetInputPixel advances lastValid and currentFingerIndex, and ResetPointerState
 * clears them.
 */
#include "game/input/PlayerInput.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/framework/NumericExtensions.h"
#include "game/input/ClampLength.h"

namespace Pim::Inputs {

namespace {

// NaN compares unequal even to itself, so callers can't test for it with ==.
constexpr float NO_VALUE = std::numeric_limits<float>::quiet_NaN();

glm::vec2 lastValid{NO_VALUE, NO_VALUE};
int currentFingerIndex = 0;

bool Active(engine::input::TouchPhase phase) {
    return phase != engine::input::TouchPhase::Ended &&
           phase != engine::input::TouchPhase::Canceled;
}

}  // namespace

glm::vec2 PlayerInput::GetSmoothed() {
    return InputEnabled ? smoothInput : glm::vec2(0.0F, 0.0F);
}

glm::vec2 PlayerInput::GetInputPixel() {
    const engine::input::Input& input = engine::input::Input::Current();
    const auto touches = input.Touches();
    if (!touches.empty()) {
        // Touch 0 remains the answer when none of several touches is active, so candidate is never
        // null.
        const engine::input::Touch* candidate = &touches[0];
        if (touches.size() >= 2) {
            for (const engine::input::Touch& touch : touches) {
                if (!Active(touch.Phase)) {
                    continue;
                }
                // Assigned before the id test, so that without a match the last active touch wins:
                // following finger 0 with active fingers 3 and 5, in that order, gives 5.
                candidate = &touch;
                if (touch.FingerId == currentFingerIndex) {
                    break;
                }
            }
            currentFingerIndex = candidate->FingerId;
        }
        lastValid = candidate->Position;
        return lastValid;
    }
    if (input.GetMouseButton(engine::input::MouseButton::Left)) {
        lastValid = input.MousePosition();
        return lastValid;
    }
    return {NO_VALUE, NO_VALUE};
}

glm::vec2 PlayerInput::GetLastValidInputPixel() {
    return lastValid;
}

int PlayerInput::CurrentFingerIndex() {
    return currentFingerIndex;
}

void PlayerInput::ResetPointerState() {
    lastValid = {NO_VALUE, NO_VALUE};
    currentFingerIndex = 0;
}

void PlayerInput::FixedUpdate() {
    Smooth(static_cast<float>(engine::Engine::Current().Time().FixedDeltaTime()));
}

void PlayerInput::Smooth(float stepSeconds) {
    glm::vec2 raw = GetRaw();
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(raw[axis]) < Dead) {
            raw[axis] = 0.0F;
        }
    }
    rawInput = raw;
    // With Gravity 3 and a step of 0.02 s the vector moves at most 0.06 towards raw.
    smoothInput += ClampLength(raw - smoothInput, Gravity * stepSeconds);
    const glm::vec2 rawSign = Utils::NumericExtensions::Sign(raw);
    const glm::vec2 smoothSign = Utils::NumericExtensions::Sign(smoothInput);
    for (int axis = 0; axis < 2; ++axis) {
        // Raw -1 against smooth 0.5 first steps to 0.44; the signs still differ, so the axis
        // becomes 0 and the next step starts towards -1 from there.
        if (rawSign[axis] != smoothSign[axis]) {
            smoothInput[axis] = 0.0F;
        }
    }
}

PIM_REFLECT(PlayerInput, "Pim.Inputs.PlayerInput",
            .Base<Utils::CustomComponent>()
                .Field("InputEnabled", &PlayerInput::InputEnabled)
                .Field("Gravity", &PlayerInput::Gravity)
                .Field("Dead", &PlayerInput::Dead));

}  // namespace Pim::Inputs
