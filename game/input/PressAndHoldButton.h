#pragma once

// PressAndHoldButton: an interface button that acts only when held. A pointer going down on it
// (while no other pointer holds it) starts a wait of RequiredDuration seconds of real time and
// makes TextToBlink blink: its colour runs to BlinkingColor along BlinkingCurve over
// BlinkingDuration, again and again. Once the wait is over OnPressAndHold is raised, once. The
// holding pointer going up or leaving the button stops both, restores TextOriginalColor and
// forgets the pointer: a hold let go early raises nothing, and a completed hold needs a new press
// to fire again. Disabling it does the same.
//
// The hold's progress (0 to 1 while held) is readable as Progress() for a display to show.

#include <optional>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"
#include "game/framework/CustomComponent.h"

namespace Pim {

class PressAndHoldButton : public Utils::CustomComponent,
                           public engine::ui::IPointerDownHandler,
                           public engine::ui::IPointerUpHandler,
                           public engine::ui::IPointerExitHandler {
public:
    // Seconds of real time.
    float RequiredDuration = 3.0F;
    engine::Ref<engine::ui::Text> TextToBlink;
    engine::Color TextOriginalColor = engine::Color::White();
    engine::Color BlinkingColor = engine::Color::White();
    // Seconds.
    float BlinkingDuration = 0.5F;
    engine::AnimationCurve BlinkingCurve = engine::AnimationCurve::Linear(0.0F, 0.0F, 1.0F, 1.0F);
    engine::EventHook<> OnPressAndHold;

    // 0 at rest, elapsed / RequiredDuration while held, 1 once the hold completed.
    float Progress() const { return progress; }
    bool IsHeld() const { return pointerId.has_value(); }

    void OnPointerDown(const engine::ui::PointerEventData& event) override;
    void OnPointerUp(const engine::ui::PointerEventData& event) override;
    void OnPointerExit(const engine::ui::PointerEventData& event) override;

    PIM_REFLECTABLE(PressAndHoldButton);

protected:
    void OnDisable() override;

private:
    engine::Routine Wait();
    engine::Routine Blink();
    void LetGo();
    void Reset();

    std::optional<int> pointerId;
    float progress = 0.0F;
    engine::RoutineHandle waiting;
    engine::RoutineHandle blinking;
};

}  // namespace Pim
