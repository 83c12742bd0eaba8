#pragma once
// The content side of an animation controller: its parameters, and its layers with states and
// the transitions between them. Read from a data asset:
//
//   {
//     "parameters": [{"name": "speed", "type": "Float", "default": 0},
//                    {"name": "open", "type": "Trigger"}],
//     "layers": [{
//       "name": "Base", "weight": 1, "blending": "Override", "default": "Idle",
//       "states": [{"name": "Idle", "length": 1, "loop": true},
//                  {"name": "Open", "clip": "DoorOpen", "speed": 1,
//                   "hooks": ["Pim.TurnOnPlayer"]}],
//       "transitions": [
//         {"from": "Idle", "to": "Open", "duration": 0.25,
//          "conditions": [{"parameter": "open", "mode": "If"}]},
//         {"from": "Any", "to": "Idle", "exitTime": 1}]
//     }]
//   }
//
// A state may name a clip (a data asset, AnimationClip.h), which it plays at its normalised
// time: a state without a length of its own takes the clip's length, and one without a loop
// flag the clip's. A state's "hooks" are registered component types the Animator calls when the
// state is entered (IAnimatorStateHook.h). A layer blends "Override" (the default) or "Additive"
// (ClipBindings.h). Types: Float, Int, Bool, Trigger. Condition modes: If, IfNot (bool or trigger),
// Greater, Less (float or int), Equals, NotEqual (int). A transition with neither conditions nor an
// exit time waits for the end of its state (exit time 1). Parsing never throws: bad entries are
// listed in `Problems` and skipped; text nested too deeply is refused whole.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterKind { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameterDefinition {
    std::string Name;
    AnimatorParameterKind Kind = AnimatorParameterKind::Float;
    float Default = 0.0F;  // bools and triggers: non-zero is set
};

struct TransitionCondition {
    std::string Parameter;
    ConditionMode Mode = ConditionMode::If;
    float Threshold = 0.0F;
};

struct AnimatorTransition {
    // Empty: from any state.
    std::string From;
    std::string To;
    // Seconds over which the next state blends in; 0 switches at once.
    float DurationSeconds = 0.0F;
    // Normalised time of the source state from which the transition may fire.
    std::optional<float> ExitTime;
    std::vector<TransitionCondition> Conditions;
};

struct AnimatorStateDefinition {
    std::string Name;
    float LengthSeconds = 1.0F;
    float Speed = 1.0F;
    bool Loop = false;
    // The clip's data asset; empty for a state that animates nothing.
    std::string Clip;
    // Registered type names of the components called when the state is entered.
    std::vector<std::string> Hooks;
    // Set where the content gives no length (no loop flag): the clip's own is used.
    bool LengthFromClip = false;
    bool LoopFromClip = false;
};

struct AnimatorLayerDefinition {
    std::string Name;
    float Weight = 1.0F;
    LayerBlending Blending = LayerBlending::Override;
    std::string DefaultState;  // empty: the first state
    std::vector<AnimatorStateDefinition> States;
    std::vector<AnimatorTransition> Transitions;
};

struct AnimatorController {
    std::vector<AnimatorParameterDefinition> Parameters;
    std::vector<AnimatorLayerDefinition> Layers;
    std::vector<std::string> Problems;

    static AnimatorController FromJsonText(std::string_view text);
};

}  // namespace engine
