#pragma once

// PlayerInput: the contract of every device that steers the player's robot with a two-axis
// vector in -1..1 per axis (x: left/right, y: down/up), and the one place where the pointer
// position is read (GetInputPixel).
//
// A concrete device fills in GetRaw. Each physics step, the device smooths it (FixedUpdate):
//   1. raw = GetRaw();
//   2. per axis, a component whose absolute value is below Dead becomes 0 (equal to Dead passes);
//      the result is RawInput();
//   3. smooth += (raw - smooth), clamped to length Gravity x step length;
//   4. per axis, when the sign of raw (-1, 0 or +1) differs from the sign of smooth, smooth = 0.
// So the smoothed vector only ramps up: a release or a reversal drops that axis to 0 in the same
// step, and a full push takes 1 / Gravity seconds. GetSmoothed reads (0, 0) while InputEnabled is
// false, but the smoothing carries on underneath.
//
// Pointer. GetInputPixel returns the pointer in screen pixels of the input service (lower-left
// origin, y up), or (NaN, NaN) with no pointer down:
//   1. with one touch, that touch, in whatever phase (an ended one still counts for its frame);
//      with several, walk them from index 0, skipping ended and cancelled ones: each active one
//      becomes the candidate, and the walk stops at the finger followed so far. The candidate's
//      finger becomes the followed one. So the pointer stays with its finger while it is active,
//      and moves to the active touch with the highest index when that finger lifts;
//   2. else, while the left mouse button is held, the mouse position;
//   3. else (NaN, NaN), and GetLastValidInputPixel keeps the last real answer.
// The followed finger and the last valid position are process-wide, shared by every caller; a
// second call in the same frame gives the same answer.

#include <glm/vec2.hpp>

#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace Pim::Inputs {

class PlayerInput : public Utils::CustomComponent {
public:
    // Designer-set.
    bool InputEnabled = true;
    // Largest change of the smoothed vector per second (vector length).
    float Gravity = 3.0F;
    // Per-axis dead zone of the raw vector.
    float Dead = 0.01F;

    // The device's current raw vector.
    virtual glm::vec2 GetRaw() = 0;
    // The smoothed vector, or (0, 0) while input is disabled.
    virtual glm::vec2 GetSmoothed();

    // The raw vector of the last physics step, after the dead zone.
    glm::vec2 RawInput() const { return rawInput; }

    static glm::vec2 GetInputPixel();
    static glm::vec2 GetLastValidInputPixel();
    // The finger id GetInputPixel follows while several touches are down.
    static int CurrentFingerIndex();
    // Forgets the process-wide pointer state (tests start from it).
    static void ResetPointerState();

    PIM_REFLECTABLE(PlayerInput);

protected:
    // The smoothing above, once per physics step.
    void FixedUpdate() override;
    // One smoothing step of `stepSeconds`; FixedUpdate calls it with the engine's step.
    void Smooth(float stepSeconds);

    glm::vec2 smoothInput{0.0F, 0.0F};

private:
    glm::vec2 rawInput{0.0F, 0.0F};
};

}  // namespace Pim::Inputs
