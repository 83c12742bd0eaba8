/*
 * Converts JSON values to plain C++ forms, testing type and range first so that a value that does
 * not fit gives an empty result and not an exception or a wrapped number. JsonRotation reads its
 * arrays through JsonNumbers; no state is kept between calls.
 */
#include "engine/content/JsonForms.h"

#include <cmath>
#include <limits>

#include "engine/core/StringHelpers.h"
#include "engine/core/math/Rotation.h"

namespace engine {

std::string JsonPreview(const Json& json) {
    constexpr std::size_t LIMIT = 40;
    // The replace handler keeps invalid UTF-8 in a string from making dump throw.
    std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > LIMIT) {
        text = text.substr(0, LIMIT) + "...";
    }
    return text;
}

std::optional<glm::vec4> ParseHexColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    if (text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    // Alpha stays 1 when only six digits are given. "#FF8000" gives 255/255, 128/255 and 0/255, so
    // about (1, 0.502, 0, 1).
    glm::vec4 color(1.0F);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const std::optional<int> high = HexDigit(text[i]);
        const std::optional<int> low = HexDigit(text[i + 1]);
        if (!high || !low) {
            return std::nullopt;
        }
        color[static_cast<int>(i / 2)] = static_cast<float>(*high * 16 + *low) / 255.0F;
    }
    return color;
}

std::optional<std::vector<double>> JsonNumbers(const Json& json, std::size_t min, std::size_t max) {
    // Both bounds are inclusive, and one unfit item rejects the whole array.
    if (!json.is_array() || json.size() < min || json.size() > max) {
        return std::nullopt;
    }
    std::vector<double> numbers;
    numbers.reserve(json.size());
    for (const Json& item : json) {
        if (!item.is_number()) {
            return std::nullopt;
        }
        const auto value = item.get<double>();
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
        numbers.push_back(value);
    }
    return numbers;
}

std::optional<glm::quat> JsonRotation(const Json& json) {
    if (json.is_number()) {
        const auto degrees = json.get<double>();
        if (!std::isfinite(degrees)) {
            return std::nullopt;
        }
        return math::FromEulerDegrees(glm::vec3(0.0F, 0.0F, static_cast<float>(degrees)));
    }
    const auto numbers = JsonNumbers(json, 3, 4);
    if (!numbers) {
        return std::nullopt;
    }
    const auto& n = *numbers;
    if (n.size() == 3) {
        return math::FromEulerDegrees(glm::vec3(static_cast<float>(n[0]), static_cast<float>(n[1]),
                                                static_cast<float>(n[2])));
    }
    // The file order is x, y, z, w but this constructor takes w first. [0, 0, 0, 2] has length 2
    // and becomes the identity rotation.
    const glm::quat q(static_cast<float>(n[3]), static_cast<float>(n[0]), static_cast<float>(n[1]),
                      static_cast<float>(n[2]));
    const float length = glm::length(q);
    // Dividing by a length near zero would give a meaningless rotation.
    if (!std::isfinite(length) || length < 1e-6F) {
        return std::nullopt;
    }
    return q / length;
}

std::optional<std::int64_t> WholeJsonNumber(const Json& json) {
    // Tested first because is_number_integer is also true for unsigned values, and reading a large
    // one as int64 would wrap.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(value);
    }
    if (json.is_number_integer()) {
        return json.get<std::int64_t>();
    }
    if (json.is_number_float()) {
        const auto value = json.get<double>();
        // The upper bound is excluded because 2^63 is one more than int64 can hold, while -2^63
        // fits exactly. 3.0 gives 3; 3.5 gives nothing.
        if (!std::isfinite(value) || std::floor(value) != value || value < -9.2233720368547758e18 ||
            value >= 9.2233720368547758e18) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(value);
    }
    return std::nullopt;
}

}  // namespace engine
