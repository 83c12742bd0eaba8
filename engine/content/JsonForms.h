#pragma once

// Internal to content: the JSON type of content files and the small forms that scene, template
// and data files share (arrays of numbers, rotations, hex colours, whole numbers), plus the short
// preview of a value that messages quote. None of these reports anything: each returns nullopt
// for what does not fit, and its caller says what was expected.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace engine {

// Keys keep the order they are written in, so content is read (and reported) in file order.
using Json = nlohmann::ordered_json;

// A short form of a JSON value for messages: the text itself, cut after a few dozen characters.
std::string JsonPreview(const Json& json);

// "#RRGGBB" or "#RRGGBBAA" (the '#' may be left out) as r, g, b, a in 0..1.
std::optional<glm::vec4> ParseHexColor(std::string_view text);

// The numbers of an array of `min`..`max` finite numbers.
std::optional<std::vector<double>> JsonNumbers(const Json& json, std::size_t min, std::size_t max);

// A rotation: a number (degrees about Z), [x, y, z] Euler degrees or [x, y, z, w] (normalised;
// nullopt when it has no length).
std::optional<glm::quat> JsonRotation(const Json& json);

// An integer JSON number (or a whole float) as int64; nullopt when it is not whole or too big.
std::optional<std::int64_t> WholeJsonNumber(const Json& json);

}  // namespace engine
