#pragma once

// Colours as vectors and in hue, saturation and value (each 0..1; the engine's conversion).

#include <glm/vec3.hpp>

#include "engine/core/math/Color.h"

namespace Pim::Utils::ColorExtensions {

// (r, g, b); alpha is dropped.
glm::vec3 AsVector(const engine::Color& color);
// (x, y, z) as red, green and blue, with alpha 1.
engine::Color AsColor(const glm::vec3& rgb);
// (hue, saturation, value) of the colour's red, green and blue.
glm::vec3 AsHSVVector(const engine::Color& color);
// The RGB colour (alpha 1) of (hue, saturation, value).
engine::Color AsHSVColor(const glm::vec3& hsv);

float Hue(const engine::Color& color);
float Saturation(const engine::Color& color);
float Value(const engine::Color& color);

}  // namespace Pim::Utils::ColorExtensions
