/*
 * Turns the JSON text of an animation clip into an AnimationClip, or into one error text that says
 * which entry was refused and why. FromJsonText checks the root object and reads the length, then
 * hands each row to ReadTrack or ReadEvent, which append to the same clip and fill the same error
 * string. Both split their target text with SplitBinding, and a track's property text goes on to
 * ClipProperty::Parse. The first failure ends the whole read, so the caller gets a complete clip
 * or none.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurveJson.h"
#include "engine/core/JsonDepth.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Names clips written for the first, transform-only player used; "UniformScale" drives all three
// scale axes.
constexpr std::array<std::pair<const char*, const char*>, 4> OLD_PROPERTY_NAMES{{
    {"PositionX", "position.x"},
    {"PositionY", "position.y"},
    {"PositionZ", "position.z"},
    {"RotationZDegrees", "rotation.z"},
}};

// Gives the position of a one-letter axis in letters: "y" in "xyz" is 1. Empty or longer text and
// letters not in the list give -1, which callers take as a refusal.
int AxisOf(std::string_view letter, std::string_view letters) {
    if (letter.size() != 1) {
        return -1;
    }
    const std::size_t found = letters.find(letter[0]);
    return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

std::optional<float> FiniteFloat(const Json& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    const double number = value.get<double>();
    const auto single = static_cast<float>(number);
    // Both values are tested because narrowing can overflow: 1e39 is finite as a double but
    // infinite as a float.
    if (!std::isfinite(number) || !std::isfinite(single)) {
        return std::nullopt;
    }
    return single;
}

// Stops at the first key that is not allowed and hands its name back in unknown, for the error
// text. When it returns true, unknown is left as it was.
bool OnlyMembers(const Json& object, std::initializer_list<std::string_view> allowed,
                 std::string& unknown) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            unknown = key;
            return false;
        }
    }
    return true;
}

// The curve reader sorts keys; a clip refuses keys out of order instead, since a designer who
// wrote them so most likely mistyped a time.
std::string KeysOutOfOrder(const Json& curve) {
    // Empty text means no complaint about the order. A curve of the wrong shape also gives empty
    // text here and in the checks below, which leaves it to AnimationCurveFromJson, called next by
    // ReadTrack.
    if (!curve.is_object()) {
        return {};
    }
    const auto keys = curve.find("keys");
    if (keys == curve.end() || !keys->is_array()) {
        return {};
    }
    std::optional<float> last;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const Json& row = (*keys)[i];
        if (!row.is_array() || row.empty()) {
            return {};
        }
        const std::optional<float> time = FiniteFloat(row[0]);
        if (!time) {
            return {};
        }
        // Equal times pass, so 0, 1, 1 is accepted, while 0, 2, 1 is refused at keys[2].
        if (last && *time < *last) {
            return "keys[" + std::to_string(i) + "]: time " + std::to_string(*time) +
                   " comes before the key above it";
        }
        last = time;
    }
    return {};
}

// Appends one track per property to the clip, or returns false with error set. An entry makes one
// track, except the old "UniformScale", which makes three with the same curve.
bool ReadTrack(const Json& entry, const std::string& where, AnimationClip& clip,
               std::string& error) {
    if (!entry.is_object()) {
        error = where + ": expected an object";
        return false;
    }
    std::string unknown;
    if (!OnlyMembers(entry, {"binding", "property", "curve"}, unknown)) {
        error = where + ": unknown member '" + unknown + "'";
        return false;
    }
    std::string binding;
    std::vector<std::string> properties;
    // A text "binding" wins when both members are there; "property" is read only if "binding" is
    // missing or not text.
    if (const auto found = entry.find("binding"); found != entry.end() && found->is_string()) {
        binding = found->get<std::string>();
    } else if (const auto old = entry.find("property"); old != entry.end() && old->is_string()) {
        binding = old->get<std::string>();
        // Old names are translated only when they come from "property". Written under "binding",
        // "PositionX" stays as it is and ClipProperty::Parse refuses it for having no dot.
        for (const auto& [name, property] : OLD_PROPERTY_NAMES) {
            if (binding == name) {
                binding = property;
            }
        }
        if (binding == "UniformScale") {
            properties = {"scale.x", "scale.y", "scale.z"};
        }
    } else {
        error = where + ": expected \"binding\": \"<path>:<property>\"";
        return false;
    }
    // Made after the translation, so an error about an old "PositionX" track names it as
    // 'position.x'.
    const std::string named = " (binding '" + binding + "')";
    std::string path;
    std::string rest;
    if (!SplitBinding(binding, path, rest)) {
        error = where + ": expected <path>:<property>" + named;
        return false;
    }
    if (properties.empty()) {
        properties.push_back(rest);
    }
    const auto curve = entry.find("curve");
    if (curve == entry.end()) {
        error = where + ".curve: missing" + named;
        return false;
    }
    // Has to look at the raw JSON before the curve is read, because the finished curve no longer
    // shows the order the keys were written in.
    if (const std::string order = KeysOutOfOrder(*curve); !order.empty()) {
        error = where + ".curve: " + order + named;
        return false;
    }
    AnimationCurveJsonResult read = AnimationCurveFromJson(*curve);
    if (!read.Curve) {
        error = where + ".curve: " + read.Error + named;
        return false;
    }
    for (const std::string& text : properties) {
        const std::optional<ClipProperty> property = ClipProperty::Parse(text);
        if (!property) {
            error = where + ": unknown property '" + text +
                    "' (position.x, rotation.z, scale.y, active, material.<Name>, "
                    "material.<Name>.r, <Component>.<Field>, ...)" +
                    named;
            return false;
        }
        clip.Tracks.push_back({binding, path, *property, *read.Curve});
    }
    return true;
}

// Appends one event, or returns false with error set. The clip's length must already be set, since
// the event's time is checked against it.
bool ReadEvent(const Json& entry, const std::string& where, AnimationClip& clip,
               std::string& error) {
    if (!entry.is_object()) {
        error = where + ": expected an object";
        return false;
    }
    std::string unknown;
    if (!OnlyMembers(entry, {"time", "call", "argument"}, unknown)) {
        error = where + ": unknown member '" + unknown + "'";
        return false;
    }
    ClipEvent event;
    const auto call = entry.find("call");
    if (call == entry.end() || !call->is_string()) {
        error = where + ": expected \"call\": \"<path>:<Component>.<Method>\"";
        return false;
    }
    event.Call = call->get<std::string>();
    const std::string named = " (call '" + event.Call + "')";
    std::string rest;
    // Splits at the last dot, so a component name may hold dots: "Arm:Game.Lamp.TurnOn" gives path
    // "Arm", component "Game.Lamp" and method "TurnOn". An empty component or method is refused
    // below.
    const std::size_t dot =
        SplitBinding(event.Call, event.Path, rest) ? rest.rfind('.') : std::string::npos;
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
        error = where + ": expected <path>:<Component>.<Method>" + named;
        return false;
    }
    event.Component = rest.substr(0, dot);
    event.Method = rest.substr(dot + 1);
    const auto time = entry.find("time");
    // An event without a time fires at 0; a time equal to the clip's length is still accepted.
    const std::optional<float> seconds =
        time != entry.end() ? FiniteFloat(*time) : std::optional<float>(0.0F);
    if (!seconds || *seconds < 0.0F || *seconds > clip.LengthSeconds) {
        error = where + ".time: expected a number from 0 to the clip's length" + named;
        return false;
    }
    event.TimeSeconds = *seconds;
    if (const auto argument = entry.find("argument"); argument != entry.end()) {
        if (argument->is_boolean()) {
            event.Argument = argument->get<bool>();
        } else if (argument->is_number_integer()) {
            event.Argument = argument->get<std::int64_t>();
        } else if (const std::optional<float> number = FiniteFloat(*argument)) {
            event.Argument = *number;
        } else if (argument->is_string()) {
            event.Argument = argument->get<std::string>();
        } else {
            error = where + ".argument: expected a number, text or a bool" + named;
            return false;
        }
    }
    clip.Events.push_back(std::move(event));
    return true;
}

}  // namespace

// Splits at the first colon: "Arm/Hand:position.x" gives "Arm/Hand" and "position.x", and later
// colons stay in rest. Without a colon the path is empty and the whole text is rest. Returns false
// when rest is empty, with both outputs already overwritten.
bool SplitBinding(std::string_view binding, std::string& path, std::string& rest) {
    const std::size_t colon = binding.find(':');
    if (colon == std::string_view::npos) {
        path.clear();
        rest = std::string(binding);
    } else {
        path = std::string(binding.substr(0, colon));
        rest = std::string(binding.substr(colon + 1));
    }
    return !rest.empty();
}

// Tries the fixed forms before the general <Component>.<Field>, so a text starting with
// "position.", "rotation.", "scale." or "material." is never read as a component field. "scale.w"
// is therefore refused, not looked up on a component called "scale".
std::optional<ClipProperty> ClipProperty::Parse(std::string_view text) {
    ClipProperty property;
    constexpr std::array<std::pair<std::string_view, ClipPropertyKind>, 3> TRANSFORM{{
        {"position.", ClipPropertyKind::Position},
        {"rotation.", ClipPropertyKind::Rotation},
        {"scale.", ClipPropertyKind::Scale},
    }};
    for (const auto& [prefix, kind] : TRANSFORM) {
        if (text.starts_with(prefix)) {
            property.Kind = kind;
            property.Axis = AxisOf(text.substr(prefix.size()), "xyz");
            return property.Axis >= 0 ? std::optional(property) : std::nullopt;
        }
    }
    if (text == "active") {
        property.Kind = ClipPropertyKind::Active;
        return property;
    }
    constexpr std::string_view MATERIAL = "material.";
    if (text.starts_with(MATERIAL)) {
        std::string_view name = text.substr(MATERIAL.size());
        // A dot after the material name marks a colour channel: "material.Glow" is a float named
        // "Glow", and "material.Tint.g" is a colour named "Tint" with axis 1.
        const std::size_t dot = name.rfind('.');
        property.Kind = ClipPropertyKind::MaterialFloat;
        if (dot != std::string_view::npos) {
            property.Kind = ClipPropertyKind::MaterialColor;
            property.Axis = AxisOf(name.substr(dot + 1), "rgba");
            name = name.substr(0, dot);
        }
        property.Name = std::string(name);
        // A dot left in the name, as in "material.a.b.r", is refused. The axis test runs for
        // floats too, where Axis still has its default, so that default must not be negative.
        if (name.empty() || property.Axis < 0 || name.find('.') != std::string_view::npos) {
            return std::nullopt;
        }
        return property;
    }
    // The last dot parts component from field, so "Game.Lamp.Brightness" gives "Game.Lamp" and
    // "Brightness".
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size()) {
        return std::nullopt;
    }
    property.Kind = ClipPropertyKind::Field;
    property.Component = std::string(text.substr(0, dot));
    property.Name = std::string(text.substr(dot + 1));
    return property;
}

// Writes error only when it returns nullopt; on success the caller's string is untouched.
std::optional<AnimationClip> AnimationClip::FromJsonText(std::string_view text,
                                                         std::string& error) {
    // Comes before the parse so that text nested too deeply is never parsed.
    if (JsonNestsDeeperThan(text)) {
        error = "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        return std::nullopt;
    }
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next test
    // catches.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    std::string unknown;
    if (!OnlyMembers(root, {"length", "loop", "tracks", "events"}, unknown)) {
        error = "unknown member '" + unknown + "'";
        return std::nullopt;
    }
    AnimationClip clip;
    // Must be read before the events, whose times may not go past it.
    if (const auto length = root.find("length"); length != root.end()) {
        const std::optional<float> seconds = FiniteFloat(*length);
        if (!seconds || *seconds < 0.0F) {
            error = "length: expected a number of seconds, 0 or more";
            return std::nullopt;
        }
        clip.LengthSeconds = *seconds;
    }
    if (const auto loop = root.find("loop"); loop != root.end()) {
        if (!loop->is_boolean()) {
            error = "loop: expected true or false";
            return std::nullopt;
        }
        clip.Loop = loop->get<bool>();
    }
    const auto tracks = root.find("tracks");
    // "tracks" is required but may be an empty list; "events" may be left out.
    if (tracks == root.end() || !tracks->is_array()) {
        error = "tracks: expected a list";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < tracks->size(); ++i) {
        if (!ReadTrack((*tracks)[i], "tracks[" + std::to_string(i) + "]", clip, error)) {
            return std::nullopt;
        }
    }
    const auto events = root.find("events");
    if (events != root.end() && !events->is_array()) {
        error = "events: expected a list";
        return std::nullopt;
    }
    if (events != root.end()) {
        for (std::size_t i = 0; i < events->size(); ++i) {
            if (!ReadEvent((*events)[i], "events[" + std::to_string(i) + "]", clip, error)) {
                return std::nullopt;
            }
        }
    }
    // Stable, so events with the same time keep their order in the file. Sorting comes after the
    // reading loop, so the index in an event's error text matches the file.
    std::stable_sort(
        clip.Events.begin(), clip.Events.end(),
        [](const ClipEvent& a, const ClipEvent& b) { return a.TimeSeconds < b.TimeSeconds; });
    return clip;
}

}  // namespace engine
