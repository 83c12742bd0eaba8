/*
 * Filters input by kind before it may interrupt the character. Select, Drag and Release each pass
 * their own kind to ActivateFor, which goes on only when it equals RespondsToInputType and a
 * character exists.
 */
#include "game/ai/InputReceivedInterrupt.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ai/AIInputReceiver.h"
#include "game/ai/CharacterAI.h"

namespace Pim::AI {

PIM_REFLECT(InputReceivedInterrupt, "Pim.AI.InputReceivedInterrupt",
            .Base<AIInterrupt>().Field("RespondsToInputType",
                                       &InputReceivedInterrupt::RespondsToInputType));

void InputReceivedInterrupt::Initialize() {
    if (CharacterAI* character = Character()) {
        character->GetGameObject().GetOrAddComponent<AIInputReceiver>();
    }
}

void InputReceivedInterrupt::ActivateFor(const InputType type) {
    // One interrupt answers exactly one kind: set to Drag, it returns here for Select and Release.
    if (RespondsToInputType != type) {
        return;
    }
    if (CharacterAI* character = Character()) {
        character->ActivateInterrupt(this);
    }
}

void InputReceivedInterrupt::Select() {
    ActivateFor(InputType::Select);
}
void InputReceivedInterrupt::Drag() {
    ActivateFor(InputType::Drag);
}
void InputReceivedInterrupt::Release() {
    ActivateFor(InputType::Release);
}

}  // namespace Pim::AI
