#pragma once

// AIMultiplier: on a behaviour's object, scales the weight of every transition into that
// behaviour. AIConditional is the kind that answers only 0 or 1: 1 when its condition's result
// differs from InvertCondition.

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "game/ai/StateValue.h"
#include "game/framework/CustomComponent.h"

namespace Pim::AI {

class AIBehaviour;
class CharacterAI;

class AIMultiplier : public Utils::CustomComponent {
public:
    // The owning machine, found as for a behaviour.
    CharacterAI* Character();

    virtual float GetMultiplier(AIBehaviour* previousState, const StateValue& stateObject) = 0;

    PIM_REFLECTABLE(AIMultiplier);

private:
    engine::Ref<CharacterAI> character;
};

class AIConditional : public AIMultiplier {
public:
    bool InvertCondition = false;

    float GetMultiplier(AIBehaviour* previousState, const StateValue& stateObject) final;
    virtual bool CheckCondition(AIBehaviour* previousState, const StateValue& stateObject) = 0;

    PIM_REFLECTABLE(AIConditional);
};

}  // namespace Pim::AI
