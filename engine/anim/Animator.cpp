// Animator, in this order: loading (the controller and its states' clips), parameters, layers
// and states, transitions, and the frame (clip events, the pose, Advance).
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/IAnimatorStateHook.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// FNV-1a over the bytes of the name, in unsigned arithmetic that wraps at 32 bits. The result is
// converted to int, so ids can be negative. Parameters are stored with this id, and the Find
// methods take the first one that matches.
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

// Resolves a state's clip, first among the clips handed to SetController and then among the data
// assets, binds it to this object's tree and returns its index in clips. A failure is logged and
// gives -1, which the rest of the class treats as a state without a clip.
int Animator::LoadClip(const AnimatorStateDefinition& state,
                       std::vector<std::pair<std::string, AnimationClip>>& given) {
    const auto inCode = std::find_if(given.begin(), given.end(), [&state](const auto& entry) {
        return entry.first == state.Clip;
    });
    std::optional<AnimationClip> clip;
    std::string file = state.Clip;
    if (inCode != given.end()) {
        // Copied, not moved, because several states may name the same given clip.
        clip = inCode->second;
    } else {
        const Content* content = Content::HasCurrent() ? &Content::Current() : nullptr;
        const std::string* path = content != nullptr
                                      ? content->Catalogue().FindFile(AssetKind::Data, state.Clip)
                                      : nullptr;
        const std::optional<std::string> text =
            path != nullptr ? content->Catalogue().ReadText(AssetKind::Data, state.Clip)
                            : std::nullopt;
        if (!text) {
            Log::Error("Animator: " + Controller + ": state '" + state.Name + "': no clip '" +
                           state.Clip + "'",
                       this);
            return -1;
        }
        file = *path;
        std::string error;
        clip = AnimationClip::FromJsonText(*text, error);
        if (!clip) {
            Log::Error("Animator: " + file + ": " + error, this);
            return -1;
        }
    }
    clips.push_back(bindings.Bind(*clip, file, GetGameObject(), *this));
    return static_cast<int>(clips.size() - 1);
}

void Animator::Update() {
    Advance(static_cast<float>(Engine::Current().Time().DeltaTime()));
}

// Replaces what was built from the previous controller and enters each layer's starting state. The
// bindings and clips are dropped together, because a bound clip is sampled through the bindings
// that made it. Nothing is posed or announced here; entries wait in entered until Advance reports
// them. Messages in warned are kept, so one logged before is not repeated.
void Animator::SetController(AnimatorController controller,
                             std::vector<std::pair<std::string, AnimationClip>> given) {
    parameters.clear();
    layers.clear();
    bindings = ClipBindings();
    clips.clear();
    entered.clear();
    dueEvents.clear();
    for (const AnimatorParameterDefinition& definition : controller.Parameters) {
        parameters.emplace_back(
            StringToHash(definition.Name),
            Parameter{definition.Name, definition.Kind, definition.Default, definition.Default});
    }
    for (AnimatorLayerDefinition& definition : controller.Layers) {
        LayerState layer;
        layer.Weight = definition.Weight;
        // An entry is added for a state without a clip too, so that Clips and States share one
        // index.
        for (AnimatorStateDefinition& state : definition.States) {
            const int clip = state.Clip.empty() ? -1 : LoadClip(state, given);
            layer.Clips.push_back(clip);
            // The clip supplies length and loop only where the definition left them to it; a clip
            // that failed to load leaves the definition's values.
            if (clip >= 0 && state.LengthFromClip) {
                state.LengthSeconds = clips[static_cast<std::size_t>(clip)].LengthSeconds;
            }
            if (clip >= 0 && state.LoopFromClip) {
                state.Loop = clips[static_cast<std::size_t>(clip)].Loop;
            }
        }
        layer.Definition = std::move(definition);
        // Must follow the move above, since Enter takes the state's name from the layer. The layer
        // is not in the list yet, so its index is the current size. An unknown default state gives
        // -1, which max turns into the first state.
        if (!layer.Definition.States.empty()) {
            Enter(layer, static_cast<int>(layers.size()),
                  std::max(StateIndex(layer.Definition, layer.Definition.DefaultState), 0), 0.0F);
        }
        layers.push_back(std::move(layer));
    }
}

// ---- Parameters ----

const Animator::Parameter* Animator::Find(int id, AnimatorParameterKind kind) const {
    // The silent lookup behind the getters: a missing id and an id of another kind both give null.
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

// Remembers each distinct message, so a setter called every frame with a bad id logs one line and
// not one per frame.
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
        // The kinds share one float value: ints are converted, and bools and triggers are set to 0
        // or 1, so conditions can compare them all in the same way.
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
    // A trigger can be read as a bool too; the first lookup gives null for it because its kind
    // differs.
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

// Here time counts state lengths, not seconds, and is not wrapped: 2.25 in a looping state is a
// quarter into its third pass.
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

// Jumps to a state at once and cancels a blend in progress; naming the current state restarts it.
// The new pose and the entry notice come from Advance, not from this call.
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
    Enter(target, layer, index, normalizedTime);
    return true;
}

// ---- States and transitions ----

int Animator::StateIndex(const AnimatorLayerDefinition& layer, std::string_view name) {
    for (std::size_t i = 0; i < layer.States.size(); ++i) {
        if (layer.States[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Adds an entry notice to what Begin does. The notice holds the state's name, not its index, so
// that CallHooks can look the state up again after listeners have changed the layers.
void Animator::Enter(LayerState& layer, int index, int state, float normalizedTime) {
    Begin(layer, state, normalizedTime);
    entered.emplace_back(index, layer.Definition.States[static_cast<std::size_t>(state)].Name);
}

// Makes a state current and drops any blend. It queues no notice, so Advance can use it to end a
// transition whose entry was queued when the blend began. The arguments must be values, not
// references: Advance passes layer.Next and layer.NextTime, which are reset below.
void Animator::Begin(LayerState& layer, int state, float normalizedTime) {
    layer.Current = state;
    layer.Time = normalizedTime;
    // Starting at or past the end counts as already finished, so no finish is reported for it.
    layer.FinishedReported = normalizedTime >= 1.0F;
    layer.CurrentFresh = true;
    layer.Next = -1;
    layer.NextTime = 0.0F;
    layer.NextFresh = false;
    layer.TransitionElapsed = 0.0F;
    layer.TransitionDuration = 0.0F;
}

float Animator::Step(const AnimatorStateDefinition& state, float seconds) {
    // A state of no length is over as soon as it is entered.
    return state.LengthSeconds > 0.0F ? seconds * state.Speed / state.LengthSeconds : 1.0F;
}

// Tests the first parameter with the condition's id, whatever its kind. Equals and NotEqual
// compare floats exactly. A trigger holds under If while it is set, and testing it here does not
// clear it.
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

bool Animator::TryTransitions(LayerState& layer, int index) {
    const std::string& current =
        layer.Definition.States[static_cast<std::size_t>(layer.Current)].Name;
    // Any-state transitions come first; they never re-enter the state that is already current.
    for (const bool fromAny : {true, false}) {
        for (const AnimatorTransition& transition : layer.Definition.Transitions) {
            // An empty From marks an any-state transition, so each pass handles one group and
            // skips the other. A state can therefore lead back to itself only through a transition
            // that names it in From.
            if (fromAny != transition.From.empty() || (!fromAny && transition.From != current) ||
                (fromAny && transition.To == current)) {
                continue;
            }
            // Exit times count state lengths and layer.Time does not wrap, so an exit time of 0.75
            // stays reached through later loops and is not tested afresh in each.
            if (transition.ExitTime && layer.Time < *transition.ExitTime) {
                continue;
            }
            // An empty list counts as met, so a transition with neither conditions nor an exit
            // time is taken at the first try.
            if (!std::all_of(transition.Conditions.begin(), transition.Conditions.end(),
                             [this](const TransitionCondition& c) { return Holds(c); })) {
                continue;
            }
            // Triggers are cleared only after all conditions held, so a transition that fails on
            // another condition leaves them set. Parameters are shared by the layers, so a layer
            // tried later in the frame finds these triggers already cleared.
            for (const TransitionCondition& condition : transition.Conditions) {
                const int id = StringToHash(condition.Parameter);
                for (auto& [hash, parameter] : parameters) {
                    if (hash == id && parameter.Kind == AnimatorParameterKind::Trigger) {
                        parameter.Value = 0.0F;
                    }
                }
            }
            const int target = StateIndex(layer.Definition, transition.To);
            // Without a duration the target becomes current now. Otherwise the old state stays
            // current and keeps running beside Next until Advance ends the blend, though the entry
            // notice is queued already here.
            if (transition.DurationSeconds <= 0.0F) {
                Enter(layer, index, target, 0.0F);
            } else {
                layer.Next = target;
                layer.NextTime = 0.0F;
                layer.NextFresh = true;
                entered.emplace_back(index, transition.To);
                layer.TransitionElapsed = 0.0F;
                layer.TransitionDuration = transition.DurationSeconds;
            }
            return true;
        }
    }
    return false;
}

// ---- The frame ----

void Animator::CollectEvents(const LayerState& layer, int state, float from, float to, bool fresh) {
    const int clip = layer.Clips[static_cast<std::size_t>(state)];
    if (clip < 0) {
        return;
    }
    // The range is in state lengths and may reach past 1. The state's Loop is passed, not the
    // clip's, because a controller can set its own.
    CollectDueEvents(clips[static_cast<std::size_t>(clip)],
                     layer.Definition.States[static_cast<std::size_t>(state)].Loop, from, to, fresh,
                     dueEvents);
}

// Finds the component for a hook's type name: one already on the object, of that type or derived
// from it, or else a newly created one. The new component is added to the object, so later entries
// can find it instead of making another.
IAnimatorStateHook* Animator::FindHook(const std::string& name) {
    const TypeRegistry& types = TypeRegistry::Instance();
    const TypeInfo* type = types.Find(name);
    if (type == nullptr) {
        WarnOnce("no state hook type '" + name + "'");
        return nullptr;
    }
    for (IAnimatorStateHook* hook : GetGameObject().GetComponents<IAnimatorStateHook>()) {
        const TypeInfo* own = types.TypeOf(*dynamic_cast<Component*>(hook));
        if (own != nullptr && own->IsA(*type)) {
            return hook;
        }
    }
    std::unique_ptr<Component> made = type->CanCreate() ? type->Create() : nullptr;
    // The cast of a null pointer is null, so this also catches a type that cannot be created.
    if (dynamic_cast<IAnimatorStateHook*>(made.get()) == nullptr) {
        WarnOnce("'" + name + "' is not a state hook");
        return nullptr;
    }
    return dynamic_cast<IAnimatorStateHook*>(&GetGameObject().AddComponent(std::move(made)));
}

void Animator::CallHooks(int layer, const std::string& state) {
    // A listener may have replaced the controller: the state is looked up again.
    if (layer < 0 || layer >= LayerCount()) {
        return;
    }
    const LayerState& playing = layers[static_cast<std::size_t>(layer)];
    const int index = StateIndex(playing.Definition, state);
    if (index < 0 || playing.Definition.States[static_cast<std::size_t>(index)].Hooks.empty()) {
        return;
    }
    // The state may be current, still blending in, or already left because a listener moved the
    // layer on; in the last case the time is 0.
    const float time = playing.Current == index ? playing.Time
                       : playing.Next == index  ? playing.NextTime
                                                : 0.0F;
    const AnimatorStateInfo info = Info(playing, index, time);
    // Copied: a hook may replace the controller that holds the list.
    const std::vector<std::string> hooks =
        playing.Definition.States[static_cast<std::size_t>(index)].Hooks;
    // A hook may destroy this animator, so self is tested before the next hook is looked up on the
    // object.
    const Ref<Animator> self(this);
    for (const std::string& name : hooks) {
        if (self.Get() == nullptr) {
            return;
        }
        if (IAnimatorStateHook* hook = FindHook(name)) {
            hook->OnStateEnter(*this, info, layer);
        }
    }
}

// Samples the layers in order into the bindings and writes the result once at the end. During a
// blend a layer gives both of its states weights that add up to 1: 0.1 s into a 0.4 s blend, the
// next state gets 0.25 and the current one 0.75.
void Animator::Pose() {
    if (bindings.ChannelCount() == 0) {
        return;
    }
    bindings.BeginFrame();
    const auto sample = [this](const LayerState& layer, int state, float time, float weight) {
        const int clip = layer.Clips[static_cast<std::size_t>(state)];
        if (clip < 0 || weight <= 0.0F) {
            return;
        }
        const BoundClip& bound = clips[static_cast<std::size_t>(clip)];
        const bool loop = layer.Definition.States[static_cast<std::size_t>(state)].Loop;
        // The share of the state is mapped onto the clip's own length, so a clip stretches to fit
        // its state: at time 1.25 in a looping state, a 0.5 s clip is sampled at 0.125 s. Using
        // floor also brings negative times into range, -0.25 becoming 0.75. Without looping, the
        // ends are held.
        const float part = loop ? time - std::floor(time) : std::clamp(time, 0.0F, 1.0F);
        bindings.Sample(bound, part * bound.LengthSeconds, weight);
    };
    for (const LayerState& layer : layers) {
        if (layer.Definition.States.empty()) {
            continue;
        }
        float fade = 0.0F;
        if (layer.Next >= 0) {
            fade = layer.TransitionDuration > 0.0F
                       ? std::clamp(layer.TransitionElapsed / layer.TransitionDuration, 0.0F, 1.0F)
                       : 1.0F;
            sample(layer, layer.Next, layer.NextTime, fade);
        }
        sample(layer, layer.Current, layer.Time, 1.0F - fade);
        bindings.EndLayer(layer.Weight, layer.Definition.Blending);
    }
    bindings.Write();
}

// Runs one frame. Each layer moves its times, collects clip events, reports a finish and tries
// transitions; then the pose is written, entries are announced and the collected events are
// called. Entry listeners and clip events thus run after the new pose is written, while
// stateFinished is raised before it.
void Animator::Advance(float seconds) {
    // The scaled time drives blends as well: at Speed 2 a 0.4 s transition takes 0.2 s.
    const float scaled = seconds * Speed;
    for (std::size_t index = 0; index < layers.size(); ++index) {
        LayerState& layer = layers[index];
        if (layer.Definition.States.empty()) {
            continue;
        }
        const auto& states = layer.Definition.States;
        const float from = layer.Time;
        layer.Time += Step(states[static_cast<std::size_t>(layer.Current)], scaled);
        // The outgoing state goes on collecting events during a blend. The fresh flag is set only
        // for the first collection after a state is entered.
        CollectEvents(layer, layer.Current, from, layer.Time, layer.CurrentFresh);
        layer.CurrentFresh = false;
        if (layer.Next >= 0) {
            const float nextFrom = layer.NextTime;
            layer.NextTime += Step(states[static_cast<std::size_t>(layer.Next)], scaled);
            CollectEvents(layer, layer.Next, nextFrom, layer.NextTime, layer.NextFresh);
            layer.NextFresh = false;
            layer.TransitionElapsed += scaled;
            // The next state keeps the time it gained while blending: at normal speeds, a 0.2 s
            // blend into a state of 1 s makes it current at about 0.2, so its motion runs on
            // without a jump.
            if (layer.TransitionElapsed >= layer.TransitionDuration) {
                // The state was entered when its blend began, and its events so far are due.
                Begin(layer, layer.Next, layer.NextTime);
                layer.CurrentFresh = false;
                // The blend-in time counts towards the new state: its finish is still news.
                layer.FinishedReported = false;
            }
        }
        // Loop is not consulted: a looping state reports its first completed pass and then stays
        // silent until it is entered again.
        if (!layer.FinishedReported && layer.Time >= 1.0F) {
            layer.FinishedReported = true;
            const std::string name = states[static_cast<std::size_t>(layer.Current)].Name;
            stateFinished.Invoke(static_cast<int>(index), name);
        }
        // Other transitions cannot interrupt a running blend, though Play can. A blend that ended
        // just above lets a new transition start in the same frame.
        if (layer.Next < 0) {
            TryTransitions(layer, static_cast<int>(index));
        }
    }
    Pose();
    // Listeners may change this animator (play a state, replace the controller): the lists are
    // taken first.
    const std::vector<std::pair<int, std::string>> enteredNow = std::exchange(entered, {});
    const Ref<Animator> self(this);
    // States that a listener enters land in the emptied member list and wait for a later Advance.
    for (const auto& [layer, state] : enteredNow) {
        if (self.Get() == nullptr) {
            return;
        }
        stateEntered.Invoke(layer, state);
        if (self.Get() != nullptr) {
            CallHooks(layer, state);
        }
    }
    // Taken only after the entry listeners ran: if one of them replaced the controller,
    // SetController has emptied the list and the old controller's events are not called.
    const std::vector<EventHook<>> calls = std::exchange(dueEvents, {});
    for (const EventHook<>& call : calls) {
        call.Invoke();
    }
}

}  // namespace engine
