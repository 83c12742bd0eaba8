/*
 * Blends colours and converts them between RGB and HSV. Blending goes through four-component
 * vectors, so the arithmetic and its end-point behaviour come from the vector overloads in
 * Interpolation. The two conversions both divide the hue circle into sixths, one building the
 * position from channel differences and the other splitting it into a sector and a fraction.
 */
#include "engine/core/math/Color.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Interpolation.h"
#include "engine/core/math/Scalar.h"

namespace engine::math {

Color LerpUnclamped(const Color& from, const Color& to, const float t) {
    return Color::FromVector(LerpUnclamped(from.ToVector(), to.ToVector(), t));
}

Color LerpClamped(const Color& from, const Color& to, const float t) {
    return Color::FromVector(LerpClamped(from.ToVector(), to.ToVector(), t));
}

glm::vec3 RgbToHsv(const Color& color) {
    const float largest = std::max({color.R, color.G, color.B});
    const float smallest = std::min({color.R, color.G, color.B});
    const float range = largest - smallest;
    // Greys leave here, before the divisions by range below.
    if (!(range > 0.0f)) {
        return {0.0f, 0.0f, largest};
    }
    // Hue in sixths of the circle, measured from the largest channel's primary.
    float sixths = 0.0f;
    if (largest == color.R) {
        sixths = (color.G - color.B) / range;
    } else if (largest == color.G) {
        sixths = 2.0f + (color.B - color.R) / range;
    } else {
        sixths = 4.0f + (color.R - color.G) / range;
    }
    // Between magenta and red the sixths are negative: (1, 0, 0.5) gives -0.5, which wraps to hue
    // 11/12.
    const float hue = Repeat(sixths / 6.0f, 1.0f);
    // Channels that are all negative can still differ, so a positive range does not guarantee a
    // positive divisor.
    const float saturation = largest > 0.0f ? range / largest : 0.0f;
    return {hue, saturation, largest};
}

Color HsvToRgb(const float hue, const float saturation, const float value) {
    const float s = std::clamp(saturation, 0.0f, 1.0f);
    const float v = std::max(value, 0.0f);
    const float sixths = Repeat(hue, 1.0f) * 6.0f;
    // Capped so that a product reaching 6 still selects a case; fraction is then 1 and falling
    // equals low, which joins up with pure red at hue 0.
    const int sector = std::min(static_cast<int>(sixths), 5);
    const float fraction = sixths - static_cast<float>(sector);
    const float low = v * (1.0f - s);
    const float falling = v * (1.0f - s * fraction);
    const float rising = v * (1.0f - s * (1.0f - fraction));
    // Hue 0.25 at full saturation and value gives sixths 1.5, sector 1 and fraction 0.5, hence
    // (0.5, 1, 0).
    switch (sector) {
        case 0:
            return {v, rising, low};
        case 1:
            return {falling, v, low};
        case 2:
            return {low, v, rising};
        case 3:
            return {low, falling, v};
        case 4:
            return {rising, low, v};
        default:
            return {v, low, falling};
    }
}

}  // namespace engine::math
