/*
 * Runs a character's behaviours one after another with two cooperating routines. PrimaryAIRoutine
 * picks a behaviour and waits; BehaviourRoutineWrapper runs that behaviour's own routine and
 * reports its end. They talk through two flags: behaviourRunning, which the wrapper sets and
 * clears, and isCancelled, which requests from outside raise and the primary loop clears once it
 * has acted. ReloadAI must have set the current state and collected the behaviours before the loop
 * starts.
 */
#include "game/ai/CharacterAI.h"

#include <algorithm>
#include <memory>

#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/routine/RoutineWaits.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ai/AIBehaviour.h"
#include "game/ai/AIInterrupt.h"
#include "game/ai/AIMultiplier.h"
#include "game/framework/ManagedCoroutine.h"

namespace Pim::AI {

PIM_REFLECT(CharacterAI, "Pim.AI.CharacterAI",
            .Base<Utils::CustomComponent>()
                .Field("DefaultState", &CharacterAI::DefaultState)
                .Field("IsInterruptable", &CharacterAI::IsInterruptable)
                .Field("OnStateTransition", &CharacterAI::OnStateTransition)
                .Field("OnStateMachineReset", &CharacterAI::OnStateMachineReset)
                .Method("SetInterruptable", &CharacterAI::SetInterruptable)
                .Method("CancelCurrentBehaviour", &CharacterAI::CancelCurrentBehaviour));

namespace {
// Holds plain pointers, which stay valid because OnDisable takes the character out. Characters()
// gives a view straight into this vector, so enabling or disabling a character while walking that
// view invalidates it.
std::vector<CharacterAI*>& EnabledCharacters() {
    static std::vector<CharacterAI*> characters;
    return characters;
}

std::uint64_t FrameNumber() {
    return engine::Engine::Current().Time().FrameCount();
}

// One lasting empty value, so that CurrentStateObject can return a reference even when there is no
// current behaviour.
const StateValue& NoValue() {
    static const StateValue none;
    return none;
}
}  // namespace

std::span<CharacterAI* const> CharacterAI::Characters() {
    return EnabledCharacters();
}

const StateValue& CharacterAI::CurrentStateObject() const {
    const AIBehaviour* current = currentState.Get();
    return current != nullptr ? current->StateObject : NoValue();
}

engine::nav::NavMeshAgent* CharacterAI::Agent() {
    if (agent.Get() == nullptr) {
        agent = GetGameObject().GetComponent<engine::nav::NavMeshAgent>();
    }
    return agent.Get();
}

engine::physics3d::Rigidbody* CharacterAI::Body() {
    if (body.Get() == nullptr) {
        body = GetGameObject().GetComponent<engine::physics3d::Rigidbody>();
    }
    return body.Get();
}

void CharacterAI::OnEnable() {
    EnabledCharacters().push_back(this);
    ReloadAI();
}

void CharacterAI::OnDisable() {
    auto& characters = EnabledCharacters();
    characters.erase(std::remove(characters.begin(), characters.end(), this), characters.end());
    // The running behaviour's routine stops with this component; it is cleaned up as if
    // cancelled, so what it made (a drag handle, a tint) does not outlive it.
    if (behaviourRunning) {
        // Between two behaviours the flag is false and the last one has had its CleanUp, so it is
        // not cleaned up twice.
        if (AIBehaviour* running = currentState.Get()) {
            running->CleanUp(true);
            running->StateObject.Reset();
        }
    }
    behaviourRunning = false;
}

void CharacterAI::Collect() {
    behaviours.clear();
    interrupts.clear();
    conditionals.clear();
    multipliers.clear();
    // The search starts at the default state's object, so DefaultState must be set, and must
    // already be the character's own copy, when this runs.
    const engine::GameObject& root = DefaultState->GetGameObject();
    for (AIBehaviour* behaviour : root.GetComponentsInChildren<AIBehaviour>()) {
        if (auto* interrupt = dynamic_cast<AIInterrupt*>(behaviour)) {
            interrupts.emplace_back(*interrupt);
        } else {
            behaviours.emplace_back(*behaviour);
        }
    }
    for (AIMultiplier* multiplier : root.GetComponentsInChildren<AIMultiplier>()) {
        // A conditional is filed under conditionals alone, although it is a multiplier too; code
        // that wants all multipliers has to read both lists.
        if (auto* conditional = dynamic_cast<AIConditional*>(multiplier)) {
            conditionals.emplace_back(*conditional);
        } else {
            multipliers.emplace_back(*multiplier);
        }
    }
}

void CharacterAI::ReloadAI() {
    // Stops the old loop first, so that it cannot go on working with the state reset below.
    StopAllRoutines();
    // A rebuild also undoes an earlier SetInterruptable(false).
    IsInterruptable = true;
    currentState.Reset();
    currentInterrupt.Reset();
    startInterrupt.Reset();
    behaviourRunning = false;
    isCancelled = false;
    AIBehaviour* defaultState = DefaultState.Get();
    if (defaultState == nullptr) {
        Error("CharacterAI needs a DefaultState");
        // The current state stays empty here, so CanInterrupt refuses everything until a later
        // reload succeeds.
        return;
    }
    engine::Transform& self = GetTransform();
    if (!defaultState->GetTransform().IsChildOf(self)) {
        // A shared template: each character runs its own copy, so their states never mix.
        const engine::GameObject& original = defaultState->GetGameObject();
        engine::GameObject& copy = engine::Instantiate(original, self);
        copy.SetName(std::string(original.Name()));
        copy.SetActive(true);
        copy.GetTransform().SetLocalPosition(glm::vec3(0.0F));
        copy.GetTransform().SetLocalRotation(glm::quat(1.0F, 0.0F, 0.0F, 0.0F));
        copy.GetTransform().SetLocalScale(glm::vec3(1.0F));
        // An object can hold several behaviours, so the matching one in the copy is found by
        // position: if the default state is second on the template, index 1 picks the second on
        // the copy.
        const std::vector<AIBehaviour*> originals = original.GetComponents<AIBehaviour>();
        const auto index = static_cast<std::size_t>(
            std::find(originals.begin(), originals.end(), defaultState) - originals.begin());
        const std::vector<AIBehaviour*> copied = copy.GetComponents<AIBehaviour>();
        if (index >= copied.size()) {
            Error("The copy of the DefaultState template has no behaviour");
            return;
        }
        // From now on the field names the copy, which is a child of the character, so the next
        // reload finds it in place and does not copy again.
        DefaultState = copied[index];
        defaultState = DefaultState.Get();
    }
    currentState = DefaultState;
    Collect();
    for (const auto& behaviour : behaviours) {
        if (behaviour) {
            behaviour->Initialize();
        }
    }
    for (const auto& interrupt : interrupts) {
        if (interrupt) {
            interrupt->Initialize();
        }
    }
    StartRoutine(PrimaryAIRoutine());
}

bool CharacterAI::CanInterrupt(AIInterrupt* interrupt) const {
    AIBehaviour* current = currentState.Get();
    if (current == nullptr || !IsInterruptable) {
        return false;
    }
    // A plain cancel passes null and skips the interrupt's own switches, but the running behaviour
    // still has the last word below.
    if (interrupt != nullptr) {
        if (!interrupt->Enabled) {
            return false;
        }
        if (!interrupt->CanInterruptSelf && interrupt == currentInterrupt.Get()) {
            return false;
        }
    }
    return current->IsInterruptable(interrupt);
}

bool CharacterAI::ActivateInterrupt(AIInterrupt* interrupt) {
    if (!CanInterrupt(interrupt)) {
        return false;
    }
    // Nothing is switched here. The wrapper sees the cancel and stops the behaviour, then the
    // primary loop picks up the pending interrupt.
    startInterrupt = interrupt;
    isCancelled = true;
    return true;
}

void CharacterAI::CancelCurrentBehaviour() {
    if (CanInterrupt(nullptr)) {
        isCancelled = true;
    }
}

// 1. Start the current behaviour with the value carried from the one before.
// 2. Wait while it runs.
// 3. Take its value and clean it up; then pick the next behaviour: after a cancel, or when no
//    transition weighs anything, the default state with a reset (nothing carried on).
// 4. A pending interrupt takes over from whatever was picked, again with a reset.
engine::Routine CharacterAI::PrimaryAIRoutine() {
    behaviourRunning = false;
    isCancelled = false;
    StateValue carried;
    const auto reset = [this, &carried] {
        currentInterrupt.Reset();
        carried.Reset();
        OnStateMachineReset.Invoke();
    };
    while (true) {
        AIBehaviour* current = currentState.Get();
        if (current == nullptr) {
            Error("The current behaviour no longer exists; the machine stops");
            co_return;
        }
        CurrentlyDoing = current;
        current->StateObject = carried;
        // The wrapper must have raised behaviourRunning by the time the wait below tests it,
        // otherwise the loop would take the behaviour as ended at once.
        StartRoutine(BehaviourRoutineWrapper(engine::Ref<AIBehaviour>(current)));
        OnStateTransition.Invoke(current);

        while (behaviourRunning) {
            co_await engine::NextFrame{};
        }

        // Read again because the behaviour may have been destroyed while it ran; that case is
        // handled like a cancel.
        AIBehaviour* ended = currentState.Get();
        if (ended != nullptr) {
            // The value is taken before CleanUp and the later Reset can clear it.
            carried = ended->StateObject;
            ended->CleanUp(isCancelled);
        }
        if (isCancelled || ended == nullptr) {
            if (ended != nullptr) {
                ended->StateObject.Reset();
            }
            currentState = DefaultState;
            isCancelled = false;
            reset();
        } else {
            // The next state is chosen while the ended behaviour still has its StateObject, which
            // is emptied only afterwards.
            AIBehaviour* next = ended->NextState();
            ended->StateObject.Reset();
            if (next != nullptr) {
                currentState = next;
            } else {
                currentState = DefaultState;
                reset();
            }
        }
        // An activation also raises the cancel flag, so the branch above has normally reset the
        // machine already and listeners hear a second reset here. currentInterrupt has to be set
        // after that branch, since its reset clears it.
        if (AIInterrupt* pending = startInterrupt.Get()) {
            currentInterrupt = pending;
            currentState = engine::Ref<AIBehaviour>(pending);
            startInterrupt.Reset();
            carried.Reset();
            OnStateMachineReset.Invoke();
        }
    }
}

engine::Routine CharacterAI::BehaviourRoutineWrapper(engine::Ref<AIBehaviour> behaviour) {
    behaviourRunning = true;
    // A behaviour that already started in this frame waits for the next one. Without this,
    // behaviours that end at once and lead back to each other could keep the primary loop turning
    // within a single frame.
    if (behaviour && behaviour->LastRunOnFrame == static_cast<long long>(FrameNumber())) {
        co_await engine::NextFrame{};
    }
    // Tested after the wait, during which the behaviour may have been destroyed.
    if (!behaviour) {
        behaviourRunning = false;
        co_return;
    }
    behaviour->LastRunOnFrame = static_cast<long long>(FrameNumber());
    Utils::ManagedCoroutine routine(*this, [behaviour] { return behaviour->AIRoutine(); });
    routine.Start();
    while (true) {
        // Three things end the run: a cancel, the routine finishing, or the behaviour being
        // destroyed. isCancelled is left raised, because the primary loop still needs it to tell
        // CleanUp and to choose the way on.
        if (isCancelled || !routine.IsRunning() || !behaviour) {
            routine.Stop();
            behaviourRunning = false;
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace Pim::AI
