#pragma once

// Behaviours that drive the character's animation controller (the first Animator under it).
//
// TriggerAnimationBehaviour sets a bool parameter named by the state object when it is a string,
// else by TriggerName: once and ends with ExitAfterTrigger, otherwise Repetitions times each
// followed by a pause of more than MinDelay seconds. A blank name warns "TriggerAnimationBehaviour
// has no trigger name" and cancels. Nothing interrupts it unless Interruptable is set.
//
// TumboStunned drives the float parameter ParameterName along ParameterAnimation's curve over its
// duration, in a routine of its own, so the machine moves on at once while the curve plays.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "game/ai/AIBehaviour.h"
#include "game/framework/CurveAndDuration.h"

namespace Pim::AI {

class TriggerAnimationBehaviour : public AIBehaviour {
public:
    bool ExitAfterTrigger = false;
    std::string TriggerName;
    int Repetitions = 1;
    // Seconds.
    float MinDelay = 0.5F;
    bool Interruptable = false;
    engine::Ref<engine::Animator> anim;

    engine::Routine AIRoutine() override;
    bool IsInterruptable(AIInterrupt* interrupt) override;
    PIM_REFLECTABLE(TriggerAnimationBehaviour);
};

class TumboStunned : public AIBehaviour {
public:
    std::string ParameterName;
    CurveAndDuration ParameterAnimation;

    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(TumboStunned);

private:
    engine::Routine DriveParameter(engine::Ref<engine::Animator> animator);
};

// The first Animator under the behaviour's character; null without one.
engine::Animator* FindCharacterAnimator(AIBehaviour& behaviour);

}  // namespace Pim::AI
