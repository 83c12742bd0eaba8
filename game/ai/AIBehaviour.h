#pragma once

// AIBehaviour: one state of a character's machine (CharacterAI). A behaviour runs one routine;
// when it ends the machine follows one of its Transitions, drawn at random by weight, and hands
// the behaviour's StateObject to the next one. Behaviours sit on scene objects under the
// character's default state.
//
// Overridable, in the order the machine meets them: AIRoutine (the work), Initialize (once per
// rebuild of the machine), CleanUp (after the routine ends or is cancelled), CanTransitionTo
// (whether a transition may enter it now) and IsInterruptable (whether an interrupt may cut it
// short).
//
// The weight of a transition is its base Weight times the product of the AIMultiplier
// components on the target's own object; a target whose weight is 0.0001 or less is never taken.

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/reflect/Reflect.h"
#include "game/ai/StateValue.h"
#include "game/framework/CustomComponent.h"

namespace Pim::AI {

class AIInterrupt;
class CharacterAI;

class AIBehaviour : public Utils::CustomComponent {
public:
    struct StateTransition {
        // The base weight; 0 is allowed (never taken) but warned about.
        float Weight = 1.0F;
        engine::Ref<AIBehaviour> NextState;
        PIM_REFLECTABLE(StateTransition);
    };

    // The frame in which this behaviour's routine last started; -1 before its first run.
    long long LastRunOnFrame = -1;
    std::vector<StateTransition> Transitions;
    // When set, the behaviour may only be entered while the current state object passes it.
    std::function<bool(const StateValue&)> RequiredStateObjectType;
    // The value handed in by the previous behaviour, while this one is current.
    StateValue StateObject;

    // The owning machine: the nearest CharacterAI on this object or above it, looked up once.
    CharacterAI* Character();
    // StateObject as a transform (StateValue::Transform).
    engine::Transform* StateObjectTransform() const { return StateObject.Transform(); }

    virtual engine::Routine AIRoutine() = 0;
    virtual void Initialize() {}
    virtual void CleanUp(bool isCancelled) { static_cast<void>(isCancelled); }
    virtual bool CanTransitionTo() { return true; }
    virtual bool IsInterruptable(AIInterrupt* interrupt) {
        static_cast<void>(interrupt);
        return true;
    }

    // The transitions that may be taken now, in list order. Warns about unset targets and base
    // weights of 0.
    std::vector<const StateTransition*> ViableTransitions();
    // The behaviour to run after this one, or null when no transition weighs anything.
    AIBehaviour* NextState();
    // The product of every AIMultiplier on this behaviour's own object, conditionals included.
    float EvaluateMultipliers(AIBehaviour* previous, const StateValue& stateObject);

    PIM_REFLECTABLE(AIBehaviour);

private:
    engine::Ref<CharacterAI> character;
};

// A behaviour that waits WaitTime seconds of game time (none at all below 1/150 s).
class BaseBehaviour : public AIBehaviour {
public:
    float WaitTime = 0.0F;

    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(BaseBehaviour);
};

// Below this a wait is no wait: one frame at 150 frames a second.
inline constexpr float SHORTEST_WAIT_SECONDS = 1.0F / 150.0F;

// Waits `seconds` of game time frame by frame (ends at once at SHORTEST_WAIT_SECONDS or less):
// the wait every timed behaviour shares.
engine::Routine WaitGameSeconds(float seconds);

// The nearest CharacterAI on `part`'s object or above it, through `cache` (looked up again only
// while the cache is empty).
CharacterAI* FindCharacter(const engine::Component& part, engine::Ref<CharacterAI>& cache);

}  // namespace Pim::AI
