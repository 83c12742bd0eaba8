#pragma once
// Animator: runs an animation controller on its object. It holds the controller's parameters
// (read and written by name or by the id StringToHash gives), and per layer the current state,
// its normalised time, a weight and the transition in progress. It advances in Update by the
// frame's game time times Speed, and poses its object's tree through the states' clips.
//
// Each Update, per layer, in this order:
//   1. time moves on (both states during a transition; the transition ends when its duration
//      has passed, and the next state becomes current);
//   2. a state whose normalised time reaches 1 for the first time since it was entered raises
//      StateFinished(layer, state name) (a looping state too, once per entry);
//   3. outside a transition, the first transition whose conditions hold and whose exit time has
//      been reached fires: any-state transitions first, then those of the current state, each
//      in content order. The triggers its conditions read are reset.
// Then, once for all layers:
//   4. the clips pose the tree: each playing state's clip is sampled at its normalised time
//      (looping states wrap it, others hold the clip's last frame), the current and next state
//      of a transition cross-fading by the part of its duration that has passed, and the layers
//      are blended in order by weight (ClipBindings.h);
//   5. StateEntered(layer, state name) for each state entered since the last Update (the
//      default states count, on the first Update; a cross-fade's target when it starts), then
//      the hooks that state names (IAnimatorStateHook.h), in content order;
//   6. clip events whose time the playing states passed call their methods, once per loop.
// Parameters that do not exist, or are of another kind, are logged as warnings (once per name)
// and change nothing; reads of them give 0 or false.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipBindings.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

template <class T>
class TypeBuilder;

// The id of a parameter or state name (32-bit FNV-1a, the same in every run).
int StringToHash(std::string_view name);

struct AnimatorStateInfo {
    std::string Name;
    int NameHash = 0;
    float NormalizedTime = 0.0F;
    float LengthSeconds = 0.0F;
    bool Loop = false;
};

class IAnimatorStateHook;

class Animator : public Component {
public:
    // Data asset (under content/data/) that holds the controller, loaded in Awake when set.
    std::string Controller;
    // Multiplies game time for every layer.
    float Speed = 1.0F;

    // Replaces the controller: parameters take their defaults, layers enter their default state.
    // The clips its states name are taken from `namedClips` by name, else read from the content's
    // data assets, and bound to this object's tree (problems are logged, naming the clip's file).
    void SetController(AnimatorController controller,
                       std::vector<std::pair<std::string, AnimationClip>> namedClips = {});
    bool HasController() const { return !layers.empty() || !parameters.empty(); }

    // ---- Parameters ----
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    bool HasParameter(std::string_view name) const;
    // Every parameter back to its default.
    void ResetParameters();

    // ---- Layers and states ----
    int LayerCount() const { return static_cast<int>(layers.size()); }
    // -1 when there is no such layer.
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    bool IsInTransition(int layer) const;
    // The current state; empty info for a layer that does not exist.
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    // The state a transition in progress leads to; none outside a transition.
    std::optional<AnimatorStateInfo> GetNextStateInfo(int layer) const;
    // Jumps to `state` at `normalizedTime`, ending any transition. False for an unknown state.
    bool Play(std::string_view state, int layer = 0, float normalizedTime = 0.0F);

    // Advances every layer by `seconds` (Update does this with the frame's game time).
    void Advance(float seconds);

    Event<int, const std::string&>& StateFinished() { return stateFinished; }
    Event<int, const std::string&>& StateEntered() { return stateEntered; }

    static void Reflect(TypeBuilder<Animator>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    struct Parameter {
        std::string Name;
        AnimatorParameterKind Kind = AnimatorParameterKind::Float;
        float Default = 0.0F;
        float Value = 0.0F;  // ints, bools and triggers too: the number holds them exactly
    };
    struct LayerState {
        AnimatorLayerDefinition Definition;
        float Weight = 1.0F;
        // Per state, its clip in `clips`; -1 for none.
        std::vector<int> Clips;
        int Current = 0;
        float Time = 0.0F;  // normalised
        bool FinishedReported = false;
        // Entered since its events were last looked at: an event at its start time is due.
        bool CurrentFresh = false;
        int Next = -1;  // -1: no transition
        float NextTime = 0.0F;
        bool NextFresh = false;
        float TransitionElapsed = 0.0F;
        float TransitionDuration = 0.0F;
    };

    Parameter* Find(int id, AnimatorParameterKind kind, std::string_view what);
    const Parameter* Find(int id, AnimatorParameterKind kind) const;
    void WarnOnce(const std::string& message) const;
    bool Holds(const TransitionCondition& condition) const;
    bool TryTransitions(LayerState& layer, int index);
    // Makes `state` current; Enter also reports it to StateEntered listeners.
    void Enter(LayerState& layer, int index, int state, float normalizedTime);
    static void Begin(LayerState& layer, int state, float normalizedTime);
    int LoadClip(const AnimatorStateDefinition& state,
                 std::vector<std::pair<std::string, AnimationClip>>& given);
    void Pose();
    void CollectEvents(const LayerState& layer, int state, float from, float to, bool fresh);
    void CallHooks(int layer, const std::string& state);
    // The component of the registered type `name` on this object that hears state entries,
    // added when there is none; null (with a warning, once) when there is no such hook type.
    IAnimatorStateHook* FindHook(const std::string& name);
    static int StateIndex(const AnimatorLayerDefinition& layer, std::string_view name);
    static float Step(const AnimatorStateDefinition& state, float seconds);
    AnimatorStateInfo Info(const LayerState& layer, int state, float time) const;

    std::vector<std::pair<int, Parameter>> parameters;  // by hash, in content order
    std::vector<LayerState> layers;
    mutable std::vector<std::string> warned;
    Event<int, const std::string&> stateFinished;
    Event<int, const std::string&> stateEntered;
    ClipBindings bindings;
    std::vector<BoundClip> clips;
    // (layer, state) entered since the last Update, and clip events due, raised at its end.
    std::vector<std::pair<int, std::string>> entered;
    std::vector<EventHook<>> dueEvents;
};

}  // namespace engine
