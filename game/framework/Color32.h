#pragma once

// Color32: a colour as four 8-bit channels, the form of colour text and palettes.

#include <cstdint>

#include "engine/core/math/Color.h"

namespace Pim::Utils {

struct Color32 {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t A = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
        : R(r), G(g), B(b), A(a) {}

    // Each channel limited to 0..1, times 255, rounded to the nearest byte.
    static Color32 FromColor(const engine::Color& color);
    // Each channel divided by 255.
    engine::Color ToColor() const;

    friend constexpr bool operator==(const Color32& a, const Color32& b) = default;
};

}  // namespace Pim::Utils
