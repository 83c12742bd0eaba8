/*
 * Turns curve JSON into a curve or an error text, and a curve back into JSON. The public readers
 * converge on one template that picks the keys or the preset form, checks shapes and types before
 * reading, and hands plain floats to the curve. The row helpers report failure as a text that is
 * empty on success; their callers pass the first such text on and stop. Writing yields rows in the
 * column order the reader takes.
 */
#include "engine/anim/AnimationCurveJson.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

namespace {

// A curve has a handful of keys; a list longer than this is junk (or an attack on memory).
constexpr std::size_t MAX_KEYS = 1024;

// Shared with the writer, so a rename here changes both what is read and what is written.
constexpr std::string_view KEYS = "keys";
constexpr std::string_view PRESET = "preset";
constexpr std::string_view START = "start";
constexpr std::string_view END = "end";
constexpr std::string_view VALUE = "value";

AnimationCurveJsonResult Refuse(std::string error) {
    return {std::nullopt, std::move(error)};
}

AnimationCurveJsonResult Accept(AnimationCurve curve) {
    return {std::move(curve), {}};
}

// A JSON number that is finite once narrowed to float.
template <class Json>
std::optional<float> ReadFloat(const Json& json) {
    if (!json.is_number()) {
        return std::nullopt;
    }
    // Narrowing comes before the finite check: 1e39 is an ordinary double but too large for a
    // float, so it is refused.
    const auto value = static_cast<float>(json.template get<double>());
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Reads a row of `counts` numbers into `out`; returns an error text, empty on success.
template <class Json>
std::string ReadNumbers(const Json& row, const std::string& where, std::vector<float>& out,
                        const std::initializer_list<std::size_t> counts) {
    // The allowed counts are joined for the message, so {2, 4} at row 2 reads "keys[2]: expected
    // an array of 2 or 4 numbers".
    std::string expected;
    for (const std::size_t count : counts) {
        expected += (expected.empty() ? "" : " or ") + std::to_string(count);
    }
    expected = where + ": expected an array of " + expected + " numbers";
    if (!row.is_array()) {
        return expected;
    }
    bool countAllowed = false;
    for (const std::size_t count : counts) {
        countAllowed = countAllowed || row.size() == count;
    }
    if (!countAllowed) {
        return expected;
    }
    // Cleared only once the shape is accepted; the caller's defaults or the previous row's numbers
    // are replaced from here on, not added to.
    out.clear();
    for (std::size_t i = 0; i < row.size(); ++i) {
        const std::optional<float> value = ReadFloat(row[i]);
        if (!value) {
            return where + "[" + std::to_string(i) + "]: expected a finite number";
        }
        out.push_back(*value);
    }
    return {};
}

template <class Json>
AnimationCurveJsonResult ReadKeys(const Json& keysJson) {
    if (!keysJson.is_array()) {
        return Refuse("keys: expected an array of keys");
    }
    // Checked before the reserve below, so an oversized list allocates no key storage.
    if (keysJson.size() > MAX_KEYS) {
        return Refuse("keys: " + std::to_string(keysJson.size()) + " keys, more than the " +
                      std::to_string(MAX_KEYS) + " a curve may have");
    }
    std::vector<Keyframe> keys;
    keys.reserve(keysJson.size());
    std::vector<float> numbers;
    for (std::size_t i = 0; i < keysJson.size(); ++i) {
        const std::string where = "keys[" + std::to_string(i) + "]";
        if (std::string error = ReadNumbers(keysJson[i], where, numbers, {2, 4}); !error.empty()) {
            return Refuse(std::move(error));
        }
        // Two numbers leave both tangents flat; four add the incoming slope and then the outgoing
        // one, as the writer lays them out.
        Keyframe key{numbers[0], numbers[1], 0.0f, 0.0f};
        if (numbers.size() == 4) {
            key.InTangent = numbers[2];
            key.OutTangent = numbers[3];
        }
        keys.push_back(key);
    }
    // The constructor sorts the keys, so rows may come in any order, while the errors above count
    // rows as they were written.
    return Accept(AnimationCurve(std::move(keys)));
}

// Reads an optional [time, value] member, leaving `point` as it is when the member is absent.
template <class Json>
std::string ReadPoint(const Json& object, const std::string_view name, std::vector<float>& point) {
    const auto member = object.find(name);
    if (member == object.end()) {
        return {};
    }
    return ReadNumbers(*member, std::string(name), point, {2});
}

// A preset refuses the members that belong to the other form of preset instead of ignoring them.
// The caller must have made sure that the preset member exists, since at throws without it.
template <class Json>
AnimationCurveJsonResult ReadPreset(const Json& object) {
    const Json& presetJson = object.at(PRESET);
    if (!presetJson.is_string()) {
        return Refuse("preset: expected a name (easeInOut, linear or constant)");
    }
    const auto& preset = presetJson.template get_ref<const std::string&>();
    const bool hasPoints = object.contains(START) || object.contains(END);
    const bool hasValue = object.contains(VALUE);

    if (preset == "constant") {
        if (hasPoints) {
            return Refuse("preset constant: takes \"value\", not \"start\" or \"end\"");
        }
        if (!hasValue) {
            return Refuse("preset constant: missing \"value\"");
        }
        const std::optional<float> value = ReadFloat(object.at(VALUE));
        if (!value) {
            return Refuse("value: expected a finite number");
        }
        return Accept(AnimationCurve::Constant(0.0f, 1.0f, *value));
    }
    if (preset != "easeInOut" && preset != "linear") {
        return Refuse("preset: unknown name \"" + preset +
                      "\" (expected easeInOut, linear or constant)");
    }
    if (hasValue) {
        return Refuse("preset " + preset + ": takes \"start\" and \"end\", not \"value\"");
    }
    // These defaults stand for an absent point: "end": [0.5, 2] alone gives a curve from (0, 0) to
    // (0.5, 2).
    std::vector<float> start{0.0f, 0.0f};
    std::vector<float> end{1.0f, 1.0f};
    if (std::string error = ReadPoint(object, START, start); !error.empty()) {
        return Refuse(std::move(error));
    }
    if (std::string error = ReadPoint(object, END, end); !error.empty()) {
        return Refuse(std::move(error));
    }
    if (preset == "linear") {
        return Accept(AnimationCurve::Linear(start[0], start[1], end[0], end[1]));
    }
    return Accept(AnimationCurve::EaseInOut(start[0], start[1], end[0], end[1]));
}

template <class Json>
AnimationCurveJsonResult ReadCurve(const Json& json) {
    if (!json.is_object()) {
        return Refuse("expected an object with \"keys\" or \"preset\"");
    }
    // Names are checked first, so that the size test for "keys" below can be tripped only by a
    // preset's own members, which its message names.
    for (const auto& [name, value] : json.items()) {
        if (name != KEYS && name != PRESET && name != START && name != END && name != VALUE) {
            return Refuse("unknown member \"" + name + "\"");
        }
    }
    const bool hasKeys = json.contains(KEYS);
    const bool hasPreset = json.contains(PRESET);
    if (hasKeys && hasPreset) {
        return Refuse("give either \"keys\" or \"preset\", not both");
    }
    if (hasKeys) {
        if (json.size() != 1) {
            return Refuse("keys: \"start\", \"end\" and \"value\" belong to presets");
        }
        return ReadKeys(json.at(KEYS));
    }
    if (hasPreset) {
        return ReadPreset(json);
    }
    // Reached by an empty object and also by one that holds just "start", "end" or "value", which
    // mean nothing without a preset.
    return Refuse("expected an object with \"keys\" or \"preset\"");
}

// The shortest decimal that reads back as `value`, held as the double JSON stores. Parsing that
// decimal as a double and narrowing could in principle round differently from parsing it as a
// float; the check falls back to the exact widened value then.
nlohmann::json ShortestNumber(const float value) {
    if (!std::isfinite(value)) {
        return nullptr;
    }
    char buffer[64];
    // For 0.1f this writes "0.1", which is then stored as the double 0.1; widening the float
    // directly would store about 0.10000000149 and print all those digits.
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    double shortest = 0.0;
    const auto read = std::from_chars(buffer, written.ptr, shortest);
    if (written.ec != std::errc() || read.ec != std::errc() ||
        static_cast<float>(shortest) != value) {
        return static_cast<double>(value);
    }
    return shortest;
}

// One body serves both kinds of JSON value, which share nlohmann's exception type.
template <class Json>
AnimationCurveJsonResult ReadCurveCaught(const Json& json) {
    // The reader checks every type before it reads, so nothing below should throw; the catch
    // keeps that promise even if a check is missed.
    try {
        return ReadCurve(json);
    } catch (const nlohmann::json::exception& error) {
        return Refuse(std::string("unreadable curve: ") + error.what());
    }
}

}  // namespace

AnimationCurveJsonResult AnimationCurveFromJson(const nlohmann::json& json) {
    return ReadCurveCaught(json);
}

AnimationCurveJsonResult AnimationCurveFromJson(const nlohmann::ordered_json& json) {
    return ReadCurveCaught(json);
}

AnimationCurveJsonResult AnimationCurveFromJsonText(const std::string_view text) {
    nlohmann::json json;
    // Guarded here because the catch in ReadCurveCaught covers only the reading of a value that is
    // already parsed.
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        return Refuse(std::string("not valid JSON: ") + error.what());
    }
    return AnimationCurveFromJson(json);
}

nlohmann::json AnimationCurveToJson(const AnimationCurve& curve) {
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& key : curve.Keys()) {
        keys.push_back({ShortestNumber(key.Time), ShortestNumber(key.Value),
                        ShortestNumber(key.InTangent), ShortestNumber(key.OutTangent)});
    }
    // The inner braces pair a string with a value, which nlohmann takes as an object member and
    // not as an array of two.
    return nlohmann::json{{KEYS, std::move(keys)}};
}

}  // namespace engine
