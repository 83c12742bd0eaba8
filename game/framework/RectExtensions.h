#pragma once

// Screen points in the local space of user-interface rectangles, for a canvas drawn as a screen
// overlay (no camera): screen pixels are world units there, and the screen looks along +z.
// A point that cannot be converted (a rectangle seen edge-on, a NaN pointer) is (NaN, NaN).

#include <glm/vec2.hpp>

namespace engine {
class Transform;
}

namespace Pim::Utils::RectExtensions {

// The screen point, in pixels, in `rect`'s local coordinates: where the view ray through it
// meets the rectangle's plane, seen from the rectangle.
glm::vec2 GetLocalPoint(const engine::Transform& rect, const glm::vec2& screenPoint);

// GetLocalPoint of the pointer at `pointerPixel` (what the player input reports as the input
// pixel); (NaN, NaN) when there is no pointer, which the input reports with NaN components.
glm::vec2 GetInputPoint(const engine::Transform& rect, const glm::vec2& pointerPixel);

}  // namespace Pim::Utils::RectExtensions
