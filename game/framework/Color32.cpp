/*
 * Converts colours between float channels and bytes, limiting out-of-range floats on the way in.
 */
#include "game/framework/Color32.h"

#include <cmath>

namespace Pim::Utils {

namespace {
std::uint8_t ToByte(float channel) {
    // NaN fails both comparisons and ends up as 0.
    const float limited = channel > 0.0F ? (channel < 1.0F ? channel : 1.0F) : 0.0F;
    // A channel of 0.5 gives 127.5, which lround takes to 128. The limit above keeps the result
    // within a byte.
    return static_cast<std::uint8_t>(std::lround(limited * 255.0F));
}
}  // namespace

Color32 Color32::FromColor(const engine::Color& color) {
    return {ToByte(color.R), ToByte(color.G), ToByte(color.B), ToByte(color.A)};
}

engine::Color Color32::ToColor() const {
    return {static_cast<float>(R) / 255.0F, static_cast<float>(G) / 255.0F,
            static_cast<float>(B) / 255.0F, static_cast<float>(A) / 255.0F};
}

}  // namespace Pim::Utils
