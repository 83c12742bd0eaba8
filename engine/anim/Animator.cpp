#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

int StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261U;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619U;
    }
    return static_cast<int>(hash);
}

PIM_REFLECT(Animator, "engine.anim.Animator",
            .Field("Controller", &Animator::Controller).Field("Speed", &Animator::Speed));

void Animator::Awake() {
    if (Controller.empty()) {
        return;
    }
    const std::optional<std::string> text =
        Content::HasCurrent() ? Content::Current().Catalogue().ReadText(AssetKind::Data, Controller)
                              : std::nullopt;
    if (!text) {
        Log::Warning("Animator: no controller '" + Controller + "'", this);
        return;
    }
    AnimatorController controller = AnimatorController::FromJsonText(*text);
    for (const std::string& problem : controller.Problems) {
        Log::Warning("Animator: " + Controller + ": " + problem, this);
    }
    SetController(std::move(controller));
}

void Animator::Update() {
    Advance(static_cast<float>(Engine::Current().Time().DeltaTime()));
}

void Animator::SetController(AnimatorController controller) {
    parameters.clear();
    layers.clear();
    for (const AnimatorParameterDefinition& definition : controller.Parameters) {
        parameters.emplace_back(
            StringToHash(definition.Name),
            Parameter{definition.Name, definition.Kind, definition.Default, definition.Default});
    }
    for (AnimatorLayerDefinition& definition : controller.Layers) {
        LayerState layer;
        layer.Weight = definition.Weight;
        layer.Definition = std::move(definition);
        Enter(layer, std::max(StateIndex(layer.Definition, layer.Definition.DefaultState), 0),
              0.0F);
        layers.push_back(std::move(layer));
    }
}

// ---- Parameters ----

const Animator::Parameter* Animator::Find(int id, AnimatorParameterKind kind) const {
    for (const auto& [hash, parameter] : parameters) {
        if (hash == id) {
            return parameter.Kind == kind ? &parameter : nullptr;
        }
    }
    return nullptr;
}

Animator::Parameter* Animator::Find(int id, AnimatorParameterKind kind, std::string_view what) {
    for (auto& [hash, parameter] : parameters) {
        if (hash == id) {
            if (parameter.Kind != kind) {
                WarnOnce("parameter '" + parameter.Name + "' is not a " + std::string(what));
                return nullptr;
            }
            return &parameter;
        }
    }
    WarnOnce("no parameter with id " + std::to_string(id) + " (" + std::string(what) + ")");
    return nullptr;
}

void Animator::WarnOnce(const std::string& message) const {
    if (std::find(warned.begin(), warned.end(), message) == warned.end()) {
        warned.push_back(message);
        Log::Warning("Animator: " + message, this);
    }
}

void Animator::SetFloat(int id, float value) {
    if (Parameter* parameter = Find(id, AnimatorParameterKind::Float, "float")) {
        parameter->Value = value;
    }
}

float Animator::GetFloat(int id) const {
    const Parameter* parameter = Find(id, AnimatorParameterKind::Float);
    return parameter != nullptr ? parameter->Value : 0.0F;
}

void Animator::SetInteger(int id, int value) {
    if (Parameter* parameter = Find(id, AnimatorParameterKind::Int, "int")) {
        parameter->Value = static_cast<float>(value);
    }
}

int Animator::GetInteger(int id) const {
    const Parameter* parameter = Find(id, AnimatorParameterKind::Int);
    return parameter != nullptr ? static_cast<int>(std::lround(parameter->Value)) : 0;
}

void Animator::SetBool(int id, bool value) {
    if (Parameter* parameter = Find(id, AnimatorParameterKind::Bool, "bool")) {
        parameter->Value = value ? 1.0F : 0.0F;
    }
}

bool Animator::GetBool(int id) const {
    const Parameter* parameter = Find(id, AnimatorParameterKind::Bool);
    if (parameter == nullptr) {
        parameter = Find(id, AnimatorParameterKind::Trigger);
    }
    return parameter != nullptr && parameter->Value != 0.0F;
}

void Animator::SetTrigger(int id) {
    if (Parameter* parameter = Find(id, AnimatorParameterKind::Trigger, "trigger")) {
        parameter->Value = 1.0F;
    }
}

void Animator::ResetTrigger(int id) {
    if (Parameter* parameter = Find(id, AnimatorParameterKind::Trigger, "trigger")) {
        parameter->Value = 0.0F;
    }
}

bool Animator::HasParameter(std::string_view name) const {
    const int id = StringToHash(name);
    return std::any_of(parameters.begin(), parameters.end(),
                       [id](const auto& entry) { return entry.first == id; });
}

void Animator::ResetParameters() {
    for (auto& [hash, parameter] : parameters) {
        parameter.Value = parameter.Default;
    }
}

// ---- Layers ----

int Animator::GetLayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].Definition.Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? layers[static_cast<std::size_t>(layer)].Weight
                                              : 0.0F;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < LayerCount()) {
        layers[static_cast<std::size_t>(layer)].Weight = std::clamp(weight, 0.0F, 1.0F);
    }
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers[static_cast<std::size_t>(layer)].Next >= 0;
}

AnimatorStateInfo Animator::Info(const LayerState& layer, int state, float time) const {
    const AnimatorStateDefinition& definition =
        layer.Definition.States[static_cast<std::size_t>(state)];
    return {definition.Name, StringToHash(definition.Name), time, definition.LengthSeconds,
            definition.Loop};
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount() ||
        layers[static_cast<std::size_t>(layer)].Definition.States.empty()) {
        return {};
    }
    const LayerState& state = layers[static_cast<std::size_t>(layer)];
    return Info(state, state.Current, state.Time);
}

std::optional<AnimatorStateInfo> Animator::GetNextStateInfo(int layer) const {
    if (!IsInTransition(layer)) {
        return std::nullopt;
    }
    const LayerState& state = layers[static_cast<std::size_t>(layer)];
    return Info(state, state.Next, state.NextTime);
}

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (layer < 0 || layer >= LayerCount()) {
        return false;
    }
    LayerState& target = layers[static_cast<std::size_t>(layer)];
    const int index = StateIndex(target.Definition, state);
    if (index < 0) {
        WarnOnce("no state '" + std::string(state) + "'");
        return false;
    }
    Enter(target, index, normalizedTime);
    return true;
}

int Animator::StateIndex(const AnimatorLayerDefinition& layer, std::string_view name) {
    for (std::size_t i = 0; i < layer.States.size(); ++i) {
        if (layer.States[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::Enter(LayerState& layer, int state, float normalizedTime) const {
    layer.Current = state;
    layer.Time = normalizedTime;
    layer.FinishedReported = normalizedTime >= 1.0F;
    layer.Next = -1;
    layer.NextTime = 0.0F;
    layer.TransitionElapsed = 0.0F;
    layer.TransitionDuration = 0.0F;
}

float Animator::Step(const AnimatorStateDefinition& state, float seconds) {
    // A state of no length is over as soon as it is entered.
    return state.LengthSeconds > 0.0F ? seconds * state.Speed / state.LengthSeconds : 1.0F;
}

bool Animator::Holds(const TransitionCondition& condition) const {
    const int id = StringToHash(condition.Parameter);
    for (const auto& [hash, parameter] : parameters) {
        if (hash != id) {
            continue;
        }
        const float value = parameter.Value;
        switch (condition.Mode) {
            case ConditionMode::If:
                return value != 0.0F;
            case ConditionMode::IfNot:
                return value == 0.0F;
            case ConditionMode::Greater:
                return value > condition.Threshold;
            case ConditionMode::Less:
                return value < condition.Threshold;
            case ConditionMode::Equals:
                return value == condition.Threshold;
            case ConditionMode::NotEqual:
                return value != condition.Threshold;
        }
    }
    return false;  // an unknown parameter never holds
}

bool Animator::TryTransitions(LayerState& layer) {
    const std::string& current =
        layer.Definition.States[static_cast<std::size_t>(layer.Current)].Name;
    // Any-state transitions come first; they never re-enter the state that is already current.
    for (const bool fromAny : {true, false}) {
        for (const AnimatorTransition& transition : layer.Definition.Transitions) {
            if (fromAny != transition.From.empty() || (!fromAny && transition.From != current) ||
                (fromAny && transition.To == current)) {
                continue;
            }
            if (transition.ExitTime && layer.Time < *transition.ExitTime) {
                continue;
            }
            if (!std::all_of(transition.Conditions.begin(), transition.Conditions.end(),
                             [this](const TransitionCondition& c) { return Holds(c); })) {
                continue;
            }
            for (const TransitionCondition& condition : transition.Conditions) {
                const int id = StringToHash(condition.Parameter);
                for (auto& [hash, parameter] : parameters) {
                    if (hash == id && parameter.Kind == AnimatorParameterKind::Trigger) {
                        parameter.Value = 0.0F;
                    }
                }
            }
            const int target = StateIndex(layer.Definition, transition.To);
            if (transition.DurationSeconds <= 0.0F) {
                Enter(layer, target, 0.0F);
            } else {
                layer.Next = target;
                layer.NextTime = 0.0F;
                layer.TransitionElapsed = 0.0F;
                layer.TransitionDuration = transition.DurationSeconds;
            }
            return true;
        }
    }
    return false;
}

void Animator::Advance(float seconds) {
    const float scaled = seconds * Speed;
    for (std::size_t index = 0; index < layers.size(); ++index) {
        LayerState& layer = layers[index];
        if (layer.Definition.States.empty()) {
            continue;
        }
        const auto& states = layer.Definition.States;
        layer.Time += Step(states[static_cast<std::size_t>(layer.Current)], scaled);
        if (layer.Next >= 0) {
            layer.NextTime += Step(states[static_cast<std::size_t>(layer.Next)], scaled);
            layer.TransitionElapsed += scaled;
            if (layer.TransitionElapsed >= layer.TransitionDuration) {
                const float nextTime = layer.NextTime;
                Enter(layer, layer.Next, nextTime);
                // The blend-in time counts towards the new state: its finish is still news.
                layer.FinishedReported = false;
            }
        }
        if (!layer.FinishedReported && layer.Time >= 1.0F) {
            layer.FinishedReported = true;
            const std::string name = states[static_cast<std::size_t>(layer.Current)].Name;
            stateFinished.Invoke(static_cast<int>(index), name);
        }
        if (layer.Next < 0) {
            TryTransitions(layer);
        }
    }
}

}  // namespace engine
