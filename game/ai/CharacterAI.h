#pragma once

// CharacterAI: the behaviour state machine of one character. Its states are the AIBehaviour
// components under DefaultState; it starts there when enabled, runs one behaviour at a time,
// follows a weighted transition when a behaviour ends and hands the behaviour's StateObject on.
// A cancel sends it back to DefaultState; an interrupt (AIInterrupt) cancels the running
// behaviour and starts at once. The value handed on survives only an ordinary transition: a
// cancel, a fall-back to DefaultState or the start of an interrupt hands on nothing.
//
// Each enable rebuilds the machine (ReloadAI): a DefaultState kept outside the character (a
// template elsewhere in the scene) is copied under it and the copy used from then on; the
// behaviours, interrupts, multipliers and conditionals under the default state are collected and
// initialised, behaviours first; the machine starts in DefaultState with nothing pending. A
// disable cleans up the behaviour that was running, as a cancel would.
//
// Cancels and interrupts are flags the running routines read once a frame, so a request takes
// effect at the latest one frame later. Two activations before that: the later one starts.

#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace engine::nav {
class NavMeshAgent;
}
namespace engine::physics3d {
class Rigidbody;
}

namespace Pim::AI {

class AIBehaviour;
class AIConditional;
class AIInterrupt;
class AIMultiplier;
class StateValue;

class CharacterAI : public Utils::CustomComponent {
public:
    engine::Ref<AIBehaviour> DefaultState;
    // The behaviour that started last, for inspection.
    engine::Ref<AIBehaviour> CurrentlyDoing;
    // While false nothing cancels or interrupts the machine.
    bool IsInterruptable = true;
    // After each behaviour starts, with that behaviour.
    engine::EventHook<AIBehaviour*> OnStateTransition;
    // When the machine falls back to DefaultState and when an interrupt takes over.
    engine::EventHook<> OnStateMachineReset;

    // Every enabled character, in the order they were enabled.
    static std::span<CharacterAI* const> Characters();

    AIBehaviour* CurrentState() const { return currentState.Get(); }
    AIInterrupt* CurrentInterrupt() const { return currentInterrupt.Get(); }
    AIInterrupt* StartInterrupt() const { return startInterrupt.Get(); }
    bool IsInInterrupt() const { return currentInterrupt.Get() != nullptr; }
    // The running behaviour's StateObject (an empty value when none runs).
    const StateValue& CurrentStateObject() const;
    // The running behaviour is being ended early.
    bool IsCancelled() const { return isCancelled; }
    // The navigation agent on the character's own object, looked up once; null without one.
    engine::nav::NavMeshAgent* Agent();
    // The 3D rigid body on the character's own object, looked up once; null without one.
    engine::physics3d::Rigidbody* Body();

    const std::vector<engine::Ref<AIBehaviour>>& Behaviours() const { return behaviours; }
    const std::vector<engine::Ref<AIInterrupt>>& Interrupts() const { return interrupts; }
    const std::vector<engine::Ref<AIConditional>>& Conditionals() const { return conditionals; }
    const std::vector<engine::Ref<AIMultiplier>>& Multipliers() const { return multipliers; }

    // Rebuilds and restarts the machine (see the top of this header). Without a DefaultState
    // logs an error and runs nothing.
    void ReloadAI();
    // Whether `interrupt` (null: a plain cancel) may cut the running behaviour short now.
    bool CanInterrupt(AIInterrupt* interrupt) const;
    // Makes `interrupt` the pending one and cancels the running behaviour; false, with nothing
    // changed, when CanInterrupt refuses.
    bool ActivateInterrupt(AIInterrupt* interrupt);
    // Ends the running behaviour early and returns to DefaultState, when CanInterrupt allows it.
    void CancelCurrentBehaviour();
    // IsInterruptable from a scene event (a guided flow keeps the guide from wandering off).
    void SetInterruptable(bool interruptable) { IsInterruptable = interruptable; }

    PIM_REFLECTABLE(CharacterAI);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine PrimaryAIRoutine();
    engine::Routine BehaviourRoutineWrapper(engine::Ref<AIBehaviour> behaviour);
    void Collect();

    engine::Ref<engine::nav::NavMeshAgent> agent;
    engine::Ref<engine::physics3d::Rigidbody> body;
    engine::Ref<AIBehaviour> currentState;
    engine::Ref<AIInterrupt> currentInterrupt;
    engine::Ref<AIInterrupt> startInterrupt;
    std::vector<engine::Ref<AIBehaviour>> behaviours;
    std::vector<engine::Ref<AIInterrupt>> interrupts;
    std::vector<engine::Ref<AIConditional>> conditionals;
    std::vector<engine::Ref<AIMultiplier>> multipliers;
    bool isCancelled = false;
    bool behaviourRunning = false;
};

}  // namespace Pim::AI
