/*
 * Turns the JSON text of an animation controller into an AnimatorController, collecting readable
 * messages in its Problems instead of throwing on malformed text. FromJsonText checks the text,
 * reads the parameters, then hands each layer object to ReadLayer, which appends to the same
 * problem list. Small typed readers supply a fallback when a key is missing or holds another type,
 * so a bad entry costs only itself and the rest still loads. Within a layer, states must be read
 * before transitions and the default state, because both are checked against the state names.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Compares exactly, including case, and gives nullopt for an unknown word so that the caller can
// report it.
template <class E, std::size_t N>
std::optional<E> ParseName(const std::array<std::pair<const char*, E>, N>& names,
                           const std::string& text) {
    for (const auto& [name, value] : names) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

// The number of entries is written out by hand here and in the tables below. A count larger than
// the list would leave a null name for ParseName to compare with.
constexpr std::array<std::pair<const char*, AnimatorParameterKind>, 4> KINDS{{
    {"Float", AnimatorParameterKind::Float},
    {"Int", AnimatorParameterKind::Int},
    {"Bool", AnimatorParameterKind::Bool},
    {"Trigger", AnimatorParameterKind::Trigger},
}};

constexpr std::array<std::pair<const char*, ConditionMode>, 6> MODES{{
    {"If", ConditionMode::If},
    {"IfNot", ConditionMode::IfNot},
    {"Greater", ConditionMode::Greater},
    {"Less", ConditionMode::Less},
    {"Equals", ConditionMode::Equals},
    {"NotEqual", ConditionMode::NotEqual},
}};

constexpr std::array<std::pair<const char*, LayerBlending>, 2> BLENDINGS{{
    {"Override", LayerBlending::Override},
    {"Additive", LayerBlending::Additive},
}};

// On a value that is not an object, find gives end(), so a stray number in a list reads as having
// no keys and takes the fallback. The other readers below rely on this too.
std::string TextOr(const Json& object, const char* key, std::string fallback = {}) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : fallback;
}

float NumberOr(const Json& object, const char* key, float fallback) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number() ? found->get<float>() : fallback;
}

bool BoolOr(const Json& object, const char* key, bool fallback) {
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

// Returns a reference into `object`, or to one shared empty array, so callers can loop without a
// null check. The object must outlive the loop.
const Json& ArrayOr(const Json& object, const char* key) {
    static const Json empty = Json::array();
    const auto found = object.find(key);
    return found != object.end() && found->is_array() ? *found : empty;
}

AnimatorLayerDefinition ReadLayer(const Json& body, std::vector<std::string>& problems) {
    AnimatorLayerDefinition layer;
    layer.Name = TextOr(body, "name", "Base Layer");
    layer.Weight = NumberOr(body, "weight", 1.0F);
    layer.DefaultState = TextOr(body, "default");
    // A missing blending counts as Override; an unknown word is reported, but the layer is kept
    // with the definition's initial blending.
    if (const auto blending = ParseName(BLENDINGS, TextOr(body, "blending", "Override"))) {
        layer.Blending = *blending;
    } else {
        problems.push_back("layer '" + layer.Name + "': blending is Override or Additive");
    }
    for (const Json& state : ArrayOr(body, "states")) {
        if (!state.is_object() || TextOr(state, "name").empty()) {
            problems.push_back("layer '" + layer.Name + "': a state has no name");
            continue;
        }
        AnimatorStateDefinition definition;
        definition.Name = TextOr(state, "name");
        // A negative length becomes 0, so a length of 0 is possible and code dividing by it must
        // allow for that.
        definition.LengthSeconds = std::max(NumberOr(state, "length", 1.0F), 0.0F);
        definition.Speed = NumberOr(state, "speed", 1.0F);
        definition.Loop = BoolOr(state, "loop", false);
        definition.Clip = TextOr(state, "clip");
        // These flags test only whether the key is present. A state with a clip and "loop": false
        // keeps that false, while leaving the key out marks the looping as the clip's to decide.
        definition.LengthFromClip = !definition.Clip.empty() && !state.contains("length");
        definition.LoopFromClip = !definition.Clip.empty() && !state.contains("loop");
        for (const Json& hook : ArrayOr(state, "hooks")) {
            if (hook.is_string() && !hook.get<std::string>().empty()) {
                definition.Hooks.push_back(hook.get<std::string>());
            } else {
                problems.push_back("layer '" + layer.Name + "': state '" + definition.Name +
                                   "': a hook is not a type name");
            }
        }
        layer.States.push_back(std::move(definition));
    }
    // Searches the states gathered so far, so it is only meaningful after the loop above. An empty
    // name is never known, since nameless states were skipped.
    const auto known = [&layer](const std::string& name) {
        return std::any_of(layer.States.begin(), layer.States.end(),
                           [&name](const AnimatorStateDefinition& s) { return s.Name == name; });
    };
    for (const Json& entry : ArrayOr(body, "transitions")) {
        AnimatorTransition transition;
        // An entry that is not an object gets an empty target, which the check below rejects
        // before anything else is read from it.
        transition.From = entry.is_object() ? TextOr(entry, "from") : "";
        transition.To = entry.is_object() ? TextOr(entry, "to") : "";
        // An empty From stands for any state, whether "Any" was written or the key left out, so a
        // state named "Any" cannot be a source here.
        if (transition.From == "Any") {
            transition.From.clear();
        }
        if (!known(transition.To) || (!transition.From.empty() && !known(transition.From))) {
            problems.push_back("layer '" + layer.Name + "': a transition names an unknown state");
            continue;
        }
        transition.DurationSeconds = std::max(NumberOr(entry, "duration", 0.0F), 0.0F);
        if (const auto exit = entry.find("exitTime"); exit != entry.end() && exit->is_number()) {
            transition.ExitTime = exit->get<float>();
        }
        for (const Json& condition : ArrayOr(entry, "conditions")) {
            const auto mode = ParseName(MODES, TextOr(condition, "mode", "If"));
            if (!mode || TextOr(condition, "parameter").empty()) {
                problems.push_back("layer '" + layer.Name + "': a condition is malformed");
                continue;
            }
            transition.Conditions.push_back(
                {TextOr(condition, "parameter"), *mode, NumberOr(condition, "threshold", 0.0F)});
        }
        // With neither conditions nor an exit time nothing would hold the transition back, so it
        // waits for the state to play through once: {"from": "A", "to": "B"} gets exit time 1. An
        // explicit exit time is kept.
        if (transition.Conditions.empty() && !transition.ExitTime) {
            transition.ExitTime = 1.0F;
        }
        layer.Transitions.push_back(std::move(transition));
    }
    // Cleared after reporting, so a default that is not empty always names a state of this layer.
    if (!layer.DefaultState.empty() && !known(layer.DefaultState)) {
        problems.push_back("layer '" + layer.Name + "': unknown default state");
        layer.DefaultState.clear();
    }
    return layer;
}

}  // namespace

AnimatorController AnimatorController::FromJsonText(std::string_view text) {
    AnimatorController controller;
    // Depth is checked on the raw text, before the parser builds any nested values from it.
    if (JsonNestsDeeperThan(text)) {
        controller.Problems.emplace_back("animation controller: nested deeper than " +
                                         std::to_string(MAX_JSON_DEPTH) + " levels");
        return controller;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // check turns into a problem.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        controller.Problems.emplace_back("animation controller: not a JSON object");
        return controller;
    }
    for (const Json& entry : ArrayOr(root, "parameters")) {
        const auto kind = ParseName(KINDS, TextOr(entry, "type", "Float"));
        if (!kind || TextOr(entry, "name").empty()) {
            controller.Problems.push_back("a parameter is malformed");
            continue;
        }
        // Defaults of every kind are stored as a float: true becomes 1, 3 becomes 3.0, and a
        // string or null leaves 0.
        float fallback = 0.0F;
        if (const auto value = entry.find("default"); value != entry.end()) {
            if (value->is_boolean()) {
                fallback = value->get<bool>() ? 1.0F : 0.0F;
            } else if (value->is_number()) {
                fallback = value->get<float>();
            }
        }
        controller.Parameters.push_back({TextOr(entry, "name"), *kind, fallback});
    }
    for (const Json& layer : ArrayOr(root, "layers")) {
        if (layer.is_object()) {
            controller.Layers.push_back(ReadLayer(layer, controller.Problems));
        }
    }
    return controller;
}

}  // namespace engine
