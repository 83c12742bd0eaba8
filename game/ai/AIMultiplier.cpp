/*
 * Finds the character a multiplier belongs to, and turns a conditional's yes or no into a
 * transition weight.
 */
#include "game/ai/AIMultiplier.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ai/AIBehaviour.h"
#include "game/ai/CharacterAI.h"

namespace Pim::AI {

PIM_REFLECT(AIMultiplier, "Pim.AI.AIMultiplier", .Base<Utils::CustomComponent>());

PIM_REFLECT(AIConditional, "Pim.AI.AIConditional",
            .Base<AIMultiplier>().Field("InvertCondition", &AIConditional::InvertCondition));

CharacterAI* AIMultiplier::Character() {
    return FindCharacter(*this, character);
}

float AIConditional::GetMultiplier(AIBehaviour* previousState, const StateValue& stateObject) {
    // With InvertCondition false, a true condition gives 1 and a false one 0; with it true, a true
    // condition gives 0.
    return CheckCondition(previousState, stateObject) != InvertCondition ? 1.0F : 0.0F;
}

}  // namespace Pim::AI
