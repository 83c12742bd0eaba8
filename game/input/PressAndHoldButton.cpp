/*
 * Tells a long press from a short one with two routines that one pointer starts. OnPointerDown
 * records the pointer's id, then starts Wait, which measures the hold and raises the event, and
 * Blink, which tints the label until it is stopped. pointerId acts as the lock: it stays set after
 * the hold completes, so another press is ignored until the holding pointer goes up or leaves, or
 * the component is disabled.
 */
#include "game/input/PressAndHoldButton.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

PIM_REFLECT(PressAndHoldButton, "Pim.PressAndHoldButton",
            .Base<Utils::CustomComponent>()
                .Field("RequiredDuration", &PressAndHoldButton::RequiredDuration)
                .Tooltip("seconds")
                .Field("TextToBlink", &PressAndHoldButton::TextToBlink)
                .Field("TextOriginalColor", &PressAndHoldButton::TextOriginalColor)
                .Field("BlinkingColor", &PressAndHoldButton::BlinkingColor)
                .Field("BlinkingDuration", &PressAndHoldButton::BlinkingDuration)
                .Tooltip("seconds")
                .Field("BlinkingCurve", &PressAndHoldButton::BlinkingCurve)
                .Field("OnPressAndHold", &PressAndHoldButton::OnPressAndHold));

namespace {

double RealNow() {
    return engine::Engine::Current().Time().RealTimeSinceStartup();
}

}  // namespace

void PressAndHoldButton::OnPointerDown(const engine::ui::PointerEventData& event) {
    if (pointerId.has_value() || !IsActiveAndEnabled()) {
        return;
    }
    pointerId = event.PointerId;
    progress = 0.0F;
    waiting = StartRoutine(Wait());
    // Without a label only the blinking is left out; the hold still counts.
    if (TextToBlink.Get() != nullptr) {
        blinking = StartRoutine(Blink());
    }
}

void PressAndHoldButton::OnPointerUp(const engine::ui::PointerEventData& event) {
    // An empty pointerId equals no id, so the events of other pointers, and an exit that comes
    // after the release, change nothing.
    if (pointerId == event.PointerId) {
        LetGo();
    }
}

void PressAndHoldButton::OnPointerExit(const engine::ui::PointerEventData& event) {
    if (pointerId == event.PointerId) {
        LetGo();
    }
}

void PressAndHoldButton::OnDisable() {
    Reset();
}

void PressAndHoldButton::LetGo() {
    StopRoutine(waiting);
    StopRoutine(blinking);
    Reset();
}

void PressAndHoldButton::Reset() {
    pointerId.reset();
    progress = 0.0F;
    if (engine::ui::Text* label = TextToBlink.Get()) {
        label->Tint = TextOriginalColor;
    }
}

engine::Routine PressAndHoldButton::Wait() {
    const double target = RealNow() + RequiredDuration;
    while (RealNow() < target) {
        // With 3 seconds required, 0.75 s into the press gives 1 - 2.25 / 3 = 0.25. The test keeps
        // a duration of 0 out of the division.
        progress = RequiredDuration > 0.0F
                       ? static_cast<float>(1.0 - (target - RealNow()) / RequiredDuration)
                       : 1.0F;
        co_await engine::NextFrame{};
    }
    // The loop's last value falls short of 1, so completion sets it exactly, and before the event,
    // so that listeners read a finished hold.
    progress = 1.0F;
    OnPressAndHold.Invoke();
}

engine::Routine PressAndHoldButton::Blink() {
    for (;;) {
        const double start = RealNow();
        for (double elapsed = 0.0; elapsed < BlinkingDuration; elapsed = RealNow() - start) {
            const float t = BlinkingCurve.Evaluate(static_cast<float>(elapsed / BlinkingDuration));
            // Looked up again each frame, because the label may have gone while the routine was
            // suspended.
            if (engine::ui::Text* label = TextToBlink.Get()) {
                label->Tint = engine::math::LerpUnclamped(TextOriginalColor, BlinkingColor, t);
            }
            co_await engine::NextFrame{};
        }
        // With a duration of 0 the inner loop never suspends; without this wait the outer loop
        // would spin forever within one frame.
        if (BlinkingDuration <= 0.0F) {
            co_await engine::NextFrame{};
        }
    }
}

}  // namespace Pim
