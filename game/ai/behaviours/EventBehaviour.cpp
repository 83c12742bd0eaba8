/*
 * Runs one step of a behaviour chain as an event: the routine fires the hook and finishes without
 * waiting for a frame.
 */
#include "game/ai/behaviours/EventBehaviour.h"

#include "engine/reflect/TypeBuilder.h"

namespace Pim::AI {

PIM_REFLECT(EventBehaviour, "Pim.AI.EventBehaviour",
            .Base<AIBehaviour>().Field("OnBehaviourActivated",
                                       &EventBehaviour::OnBehaviourActivated));

void EventBehaviour::Initialize() {
    // The warning changes nothing else; AIRoutine still invokes the hook.
    if (OnBehaviourActivated.PersistentListenerCount() == 0) {
        Warning("No listeners to this event, probably a mistake");
    }
}

engine::Routine EventBehaviour::AIRoutine() {
    OnBehaviourActivated.Invoke();
    co_return;
}

}  // namespace Pim::AI
