/*
 * Stateless functions that turn a touch point and the held arrow keys into a screen side and a
 * bounded knob offset.
 */
#include "game/input/JoystickVector.h"

#include "game/input/ClampLength.h"

namespace Pim::Inputs {

JoystickPosition SideOf(const glm::vec2& point) {
    return point.x > 0.0F ? JoystickPosition::LowerRight : JoystickPosition::LowerLeft;
}

glm::vec2 KnobOffset(const glm::vec2& point, const glm::vec2& start, float radius,
                     const ArrowKeys& keys) {
    glm::vec2 v = keys.Any() ? glm::vec2(0.0F, 0.0F) : ClampLength(point - start, radius);
    v.x += (keys.Right ? radius : 0.0F) - (keys.Left ? radius : 0.0F);
    v.y += (keys.Up ? radius : 0.0F) - (keys.Down ? radius : 0.0F);
    // With radius 100, Right and Up together give (100, 100), which this second clamp shortens to
    // about (70.7, 70.7).
    return ClampLength(v, radius);
}

}  // namespace Pim::Inputs
