/*
 * Repackages colours as vectors and delegates hue, saturation and value to the engine's
 * conversion, on which the single-component getters also rely.
 */
#include "game/framework/ColorExtensions.h"

namespace Pim::Utils::ColorExtensions {

glm::vec3 AsVector(const engine::Color& color) {
    return {color.R, color.G, color.B};
}

engine::Color AsColor(const glm::vec3& rgb) {
    return {rgb.x, rgb.y, rgb.z, 1.0F};
}

glm::vec3 AsHSVVector(const engine::Color& color) {
    return engine::math::RgbToHsv(color);
}

engine::Color AsHSVColor(const glm::vec3& hsv) {
    return engine::math::HsvToRgb(hsv.x, hsv.y, hsv.z);
}

// Each getter converts the whole colour, so code needing several components can call AsHSVVector
// once.
float Hue(const engine::Color& color) {
    return AsHSVVector(color).x;
}

float Saturation(const engine::Color& color) {
    return AsHSVVector(color).y;
}

float Value(const engine::Color& color) {
    return AsHSVVector(color).z;
}

}  // namespace Pim::Utils::ColorExtensions
