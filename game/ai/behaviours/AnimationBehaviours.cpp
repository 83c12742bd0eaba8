/*
 * Writes animator parameters from AI routines, either a bool set once or repeatedly, or a float
 * moved along a curve. Both behaviours find their animator through FindCharacterAnimator. The
 * repeating trigger keeps its own routine running through the pauses, whereas the stun starts a
 * second routine and ends. Animators are held by handle across frames and checked again before
 * each write.
 */
#include "game/ai/behaviours/AnimationBehaviours.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/routine/RoutineWaits.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ai/CharacterAI.h"
#include "game/framework/StringExtensions.h"

namespace Pim::AI {

PIM_REFLECT(TriggerAnimationBehaviour, "Pim.AI.TriggerAnimationBehaviour",
            .Base<AIBehaviour>()
                .Field("ExitAfterTrigger", &TriggerAnimationBehaviour::ExitAfterTrigger)
                .Field("TriggerName", &TriggerAnimationBehaviour::TriggerName)
                .Field("Repetitions", &TriggerAnimationBehaviour::Repetitions)
                .Field("MinDelay", &TriggerAnimationBehaviour::MinDelay)
                .Field("Interruptable", &TriggerAnimationBehaviour::Interruptable)
                .Field("anim", &TriggerAnimationBehaviour::anim));
PIM_REFLECT(TumboStunned, "Pim.AI.TumboStunned",
            .Base<AIBehaviour>()
                .Field("ParameterName", &TumboStunned::ParameterName)
                .Field("ParameterAnimation", &TumboStunned::ParameterAnimation));

engine::Animator* FindCharacterAnimator(AIBehaviour& behaviour) {
    CharacterAI* character = behaviour.Character();
    // Without a character the search starts at the behaviour's own object.
    const engine::GameObject& root =
        character != nullptr ? character->GetGameObject() : behaviour.GetGameObject();
    return root.GetComponentInChildren<engine::Animator>();
}

bool TriggerAnimationBehaviour::IsInterruptable(AIInterrupt* interrupt) {
    static_cast<void>(interrupt);
    return Interruptable;
}

engine::Routine TriggerAnimationBehaviour::AIRoutine() {
    // An animator assigned in the field wins over the search; a found one is kept for later runs
    // and searched for again once it is gone.
    if (anim.Get() == nullptr) {
        anim = FindCharacterAnimator(*this);
    }
    // A string state object takes precedence even when it is blank, so TriggerName does not step
    // in for it. The name is copied because the loop below uses it across frames.
    const std::string name = StateObject.Text() != nullptr ? *StateObject.Text() : TriggerName;
    if (Utils::StringExtensions::IsEmpty(name)) {
        Warning("TriggerAnimationBehaviour has no trigger name");
        if (CharacterAI* character = Character()) {
            // The behaviour refuses interrupts, and so its own cancel: lift that for the cancel.
            const bool was = Interruptable;
            Interruptable = true;
            character->CancelCurrentBehaviour();
            Interruptable = was;
        }
        co_return;
    }
    if (ExitAfterTrigger) {
        if (engine::Animator* animator = anim.Get()) {
            animator->SetBool(name, true);
        }
        co_return;
    }
    co_await engine::NextFrame{};
    const engine::GameTime& time = engine::Engine::Current().Time();
    // With Repetitions at 0 or below nothing is set, and the behaviour ends after the one frame
    // waited above.
    for (int repetition = 0; repetition < Repetitions; ++repetition) {
        engine::Animator* animator = anim.Get();
        if (animator == nullptr) {
            // No pause is made without an animator, so the remaining repetitions pass within the
            // same frame.
            continue;
        }
        animator->SetBool(name, true);
        // With MinDelay 0.5 and frames of 0.25 s, the pause is still on at 0.5 s and ends at 0.75
        // s. A MinDelay of 0 still waits one frame.
        const double start = time.Time();
        // "More than" the delay in whole frames: a microsecond over it, so frames that add up
        // to exactly the delay (less rounding) do not count as more.
        while (time.Time() - start <= static_cast<double>(MinDelay) + 1e-6) {
            co_await engine::NextFrame{};
        }
    }
}

engine::Routine TumboStunned::AIRoutine() {
    CharacterAI* character = Character();
    engine::Animator* animator = FindCharacterAnimator(*this);
    // The curve is skipped when this component is inactive or disabled, and the behaviour still
    // ends normally.
    if (character != nullptr && animator != nullptr && IsActiveAndEnabled()) {
        StartRoutine(DriveParameter(engine::Ref<engine::Animator>(animator)));
    }
    co_return;
}

engine::Routine TumboStunned::DriveParameter(engine::Ref<engine::Animator> animator) {
    const engine::GameTime& time = engine::Engine::Current().Time();
    const double start = time.Time();
    // Read once, so a later change of Duration does not affect a curve already playing.
    const float duration = ParameterAnimation.Duration;
    // A duration of 0 or less never enters the loop: the parameter is not written, and the
    // division below cannot be by zero.
    while (time.Time() - start < static_cast<double>(duration)) {
        engine::Animator* target = animator.Get();
        if (target == nullptr) {
            co_return;
        }
        // Progress starts at 0 and stays below 1: 0.5 s into a 2 s duration gives 0.25. The
        // parameter keeps the last value written, so the curve's end point itself is not sampled.
        const float progress = static_cast<float>((time.Time() - start) / duration);
        target->SetFloat(ParameterName, ParameterAnimation.Curve
                                            ? ParameterAnimation.Curve->Evaluate(progress)
                                            : progress);
        co_await engine::NextFrame{};
    }
}

}  // namespace Pim::AI
