/*
 * Turns numbers, vectors and colours into log text. Each component goes through the same
 * shortest-digits conversion, so a number reads alike alone or in a vector.
 */
#include "game/framework/LogValue.h"

#include <array>
#include <charconv>

namespace Pim::Utils {

namespace {
template <class F>
std::string Shortest(F value) {
    // The shortest form of a float or double fits well within 64 characters; to_chars writes no
    // terminator, so result.ptr marks the end.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}
}  // namespace

std::string FormatNumber(float value) {
    return Shortest(value);
}

std::string FormatNumber(double value) {
    return Shortest(value);
}

std::string FormatVector(const float* components, int count) {
    std::string text = "(";
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += Shortest(components[i]);
    }
    text += ")";
    return text;
}

std::string FormatColor(const engine::Color& color) {
    const float components[] = {color.R, color.G, color.B, color.A};
    return "RGBA" + FormatVector(components, 4);
}

}  // namespace Pim::Utils
