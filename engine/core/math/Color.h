#pragma once

// Colour: red, green, blue and alpha as floats, 0..1 for ordinary colours (values above 1 are
// allowed and kept, for bright tints).
//
// A struct of its own rather than an alias of glm::vec4, because content, the type registry and
// the tweak panel must tell a colour field from a plain four-component vector (a colour is
// written and edited as a colour), and because overloads for colours and vectors would otherwise
// collide. ToVector/FromVector cross over to glm for the few places that want vector arithmetic.

#include <glm/glm.hpp>

namespace engine {

struct Color {
    float R = 0.0f;
    float G = 0.0f;
    float B = 0.0f;
    // Opacity: 0 is fully transparent, 1 fully opaque.
    float A = 0.0f;

    // A default Color is transparent black: all zero, so it is also the neutral start of a sum.
    constexpr Color() = default;
    constexpr Color(const float r, const float g, const float b, const float a = 1.0f)
        : R(r), G(g), B(b), A(a) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    static constexpr Color FromVector(const glm::vec4& rgba) {
        return {rgba.r, rgba.g, rgba.b, rgba.a};
    }
    constexpr glm::vec4 ToVector() const { return {R, G, B, A}; }

    // The same colour with another alpha.
    constexpr Color WithAlpha(const float alpha) const { return {R, G, B, alpha}; }

    // Component by component, alpha included.
    friend constexpr Color operator+(const Color& a, const Color& b) {
        return {a.R + b.R, a.G + b.G, a.B + b.B, a.A + b.A};
    }
    friend constexpr Color operator-(const Color& a, const Color& b) {
        return {a.R - b.R, a.G - b.G, a.B - b.B, a.A - b.A};
    }
    friend constexpr Color operator*(const Color& a, const Color& b) {
        return {a.R * b.R, a.G * b.G, a.B * b.B, a.A * b.A};
    }
    friend constexpr Color operator*(const Color& c, const float s) {
        return {c.R * s, c.G * s, c.B * s, c.A * s};
    }
    friend constexpr Color operator*(const float s, const Color& c) { return c * s; }

    // Exact comparison of all four components.
    friend constexpr bool operator==(const Color& a, const Color& b) = default;
};

namespace math {

// Component by component, alpha included; see Interpolation.h for the promises at the ends.
Color LerpUnclamped(const Color& from, const Color& to, float t);
Color LerpClamped(const Color& from, const Color& to, float t);

// Hue, saturation and value of a colour's red, green and blue (alpha is ignored), each in 0..1.
// Hue runs red 0, yellow 1/6, green 1/3, cyan 1/2, blue 2/3, magenta 5/6 and stays below 1.
// Greys, black included, have hue 0 and saturation 0; black has value 0. Value is the largest
// channel, so it passes 1 for a colour brighter than white.
glm::vec3 RgbToHsv(const Color& color);

// The colour of the given hue, saturation and value, with alpha 1. Hue wraps round (1.25 is the
// same as 0.25, -0.25 as 0.75); saturation is limited to 0..1 and value to 0 or more.
Color HsvToRgb(float hue, float saturation, float value);

}  // namespace math

}  // namespace engine
