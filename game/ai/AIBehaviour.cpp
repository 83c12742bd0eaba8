/*
 * Decides which state follows the current one and supplies the game-time wait. NextState takes the
 * transitions that pass ViableTransitions, scales each base weight by the multipliers on its
 * target, and draws one target from those that still weigh something. Both steps read this
 * behaviour's StateObject, so it must still hold its value when NextState is called.
 */
#include "game/ai/AIBehaviour.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/routine/RoutineWaits.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ai/AIMultiplier.h"
#include "game/ai/CharacterAI.h"
#include "game/framework/ArrayExtensions.h"
#include "game/framework/LogValue.h"

namespace Pim::AI {

PIM_REFLECT(AIBehaviour::StateTransition, "Pim.AI.AIBehaviour.StateTransition",
            .Field("Weight", &AIBehaviour::StateTransition::Weight)
                .Field("NextState", &AIBehaviour::StateTransition::NextState));

PIM_REFLECT(AIBehaviour, "Pim.AI.AIBehaviour",
            .Base<Utils::CustomComponent>().Field("Transitions", &AIBehaviour::Transitions));

PIM_REFLECT(BaseBehaviour, "Pim.AI.BaseBehaviour",
            .Base<AIBehaviour>().Field("WaitTime", &BaseBehaviour::WaitTime));

namespace {
// Weights at or below this count as zero, so rounding never makes a dead transition live.
constexpr float SMALLEST_WEIGHT = 0.0001F;
}  // namespace

CharacterAI* FindCharacter(const engine::Component& part, engine::Ref<CharacterAI>& cache) {
    // A failed search leaves the cache empty, so the next call searches again. Inactive objects
    // are included, so the character is found even while its object is switched off.
    if (cache.Get() == nullptr) {
        cache =
            part.GetGameObject().GetComponentInParent<CharacterAI>(engine::IncludeInactive::Yes);
    }
    return cache.Get();
}

CharacterAI* AIBehaviour::Character() {
    return FindCharacter(*this, character);
}

// The returned pointers point into Transitions, so they hold only until that list is changed.
std::vector<const AIBehaviour::StateTransition*> AIBehaviour::ViableTransitions() {
    std::vector<const StateTransition*> viable;
    for (const StateTransition& transition : Transitions) {
        AIBehaviour* target = transition.NextState.Get();
        if (target == nullptr) {
            Warning("Unset transition destination, set NextState!");
        }
        // Only a warning: the transition can still be listed as viable, and NextState drops it
        // later because its product stays 0.
        if (transition.Weight == 0.0F) {
            Warning("Transition base weight is 0, will never be transitioned into");
        }
        if (target == nullptr || !target->Enabled() ||
            !target->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        // An empty state object fails before the predicate is called, so a predicate need not
        // handle one.
        if (target->RequiredStateObjectType &&
            (StateObject.IsNone() || !target->RequiredStateObjectType(StateObject))) {
            continue;
        }
        // Asked last, so an override runs only for an enabled, active target whose state object
        // requirement is met.
        if (target->CanTransitionTo()) {
            viable.push_back(&transition);
        }
    }
    return viable;
}

AIBehaviour* AIBehaviour::NextState() {
    std::vector<AIBehaviour*> targets;
    std::vector<float> weights;
    for (const StateTransition* transition : ViableTransitions()) {
        AIBehaviour* target = transition->NextState.Get();
        // The multipliers belong to the target and see this behaviour as the previous one. A
        // Weight of 2 with multipliers 0.5 and 0.25 gives 0.25; a NaN product fails the comparison
        // below and is dropped.
        const float weight = transition->Weight * target->EvaluateMultipliers(this, StateObject);
        if (weight > SMALLEST_WEIGHT) {
            targets.push_back(target);
            weights.push_back(weight);
        }
    }
#if PIM_DEVELOPMENT
    if (LogDebugMessages) {
        std::string message =
            "NextState called on " + std::string(ObjectName()) + ", with following weights:\n";
        for (std::size_t i = 0; i < targets.size(); ++i) {
            message += "\n" + Utils::LogValue(weights[i]).TextOr("null") + " - " +
                       std::string(targets[i]->ObjectName());
        }
        Log(message);
    }
#endif
    if (targets.empty()) {
        return nullptr;
    }
    if (targets.size() == 1) {
        return targets.front();
    }
    // Both lists were filled together, so the same index means the same candidate in each.
    return Utils::ArrayExtensions::RandomElement(targets, std::span<const float>(weights));
}

float AIBehaviour::EvaluateMultipliers(AIBehaviour* previous, const StateValue& stateObject) {
    // Starting from 1 leaves the base weight unchanged when the object has no multipliers.
    float product = 1.0F;
    for (AIMultiplier* multiplier : GetGameObject().GetComponents<AIMultiplier>()) {
        product *= multiplier->GetMultiplier(previous, stateObject);
    }
    return product;
}

engine::Routine WaitGameSeconds(const float seconds) {
    if (seconds <= SHORTEST_WAIT_SECONDS) {
        co_return;
    }
    const engine::GameTime& time = engine::Engine::Current().Time();
    const double start = time.Time();
    // Less a microsecond, as the engine's own timed waits: a float of seconds read as a double
    // lies a hair above the frames that add up to it.
    const double until = static_cast<double>(seconds) - 1e-6;
    // The clock is read again after each frame, so the wait ends on the first frame at or past the
    // limit and can overrun by part of a frame.
    while (time.Time() - start < until) {
        co_await engine::NextFrame{};
    }
}

engine::Routine BaseBehaviour::AIRoutine() {
    // WaitTime is passed by value, so changing it during a wait affects only the next run.
    co_await WaitGameSeconds(WaitTime);
}

}  // namespace Pim::AI
