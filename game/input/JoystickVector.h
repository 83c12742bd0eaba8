#pragma once

// The joystick's arithmetic, apart from its on-screen pieces: where the stick sits and how far
// the knob travels. Points are in the local units of the touch area (the stick base's parent).

#include <glm/vec2.hpp>

namespace Pim::Inputs {

// Where the stick is placed: Touch = centred on the touch point.
enum class JoystickPosition { Touch = 0, LowerLeft = 1, LowerRight = 2 };

struct ArrowKeys {
    bool Right = false;
    bool Left = false;
    bool Up = false;
    bool Down = false;

    bool Any() const { return Right || Left || Up || Down; }
};

// The side a pointer-down at `point` votes for: LowerRight when x > 0, else LowerLeft (x = 0
// counts as left).
JoystickPosition SideOf(const glm::vec2& point);

// The knob's offset from the base's centre, at most `radius` long:
//   1. v = (point - start) clamped to length radius (with an arrow key held, the touch is
//      ignored and v starts at (0, 0));
//   2. each held arrow adds radius along its direction (opposite keys cancel);
//   3. v clamped to length radius again.
// The raw vector of the stick is this offset divided by radius. Radius must be positive.
glm::vec2 KnobOffset(const glm::vec2& point, const glm::vec2& start, float radius,
                     const ArrowKeys& keys);

}  // namespace Pim::Inputs
