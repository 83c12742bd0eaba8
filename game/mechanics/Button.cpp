/*
 * Polls a pressed state each physics step and turns its changes into events. Activated works out
 * the state from either the spring's length or a touch counter, and FixedUpdate compares it with
 * activatedLastUpdate. hasEverBeenActivated is what silences a sticky button after its first
 * report.
 */
#include "game/mechanics/Button.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

// Only an unset Spring is looked up, so one assigned by the scene stays. The search is repeated at
// each enabling until it finds a joint.
void Button::OnEnable() {
    if (!Spring) {
        if (auto* found =
                GetGameObject().GetComponentInChildren<engine::physics2d::SpringJoint2D>()) {
            Spring = engine::Ref<engine::physics2d::SpringJoint2D>(*found);
        }
    }
}

bool Button::Activated() {
    engine::physics2d::SpringJoint2D* spring = Spring.Get();
    if (spring == nullptr) {
        // Activated runs every physics step, so the flag keeps the warning from repeating.
        if (!reportedNoSpring) {
            reportedNoSpring = true;
            Warning("No spring joint to press");
        }
        return false;
    }
    if (ActivateByTouch) {
        // The counter is fetched on the first touch test and kept. TouchLayers is copied to it
        // only then, so a later change does not reach it, and a counter already on the spring's
        // object has its own layers overwritten.
        if (!counter) {
            CollisionCounter2D& found =
                spring->GetGameObject().GetOrAddComponent<CollisionCounter2D>();
            found.CollisionLayers = TouchLayers;
            counter = engine::Ref<CollisionCounter2D>(found);
        }
        return counter->CurrentCollisions() > 0;
    }
    const float rest = spring->Distance();
    // A rest length of zero would be divided by below; such a spring counts as released.
    if (!(rest > 0.0F)) {
        return false;
    }
    const float length = glm::distance(spring->AnchorWorld(), spring->ConnectedAnchorWorld());
    // With a rest length of 2 and CompressionNeeded at 0.5, a length of 0.9 gives 0.45 and is
    // pressed, while 1.0 gives exactly 0.5 and is not.
    return length / rest < CompressionNeeded;
}

void Button::FixedUpdate() {
    const bool pressed = Activated();
    if (pressed != activatedLastUpdate) {
        if (pressed) {
            OnButtonLowered.Invoke();
        } else {
            OnButtonRaised.Invoke();
        }
        // For press, release, press, a sticky button sends OnButtonPressed(true) once and never
        // false; an ordinary one sends true, false, true.
        if (!(StickyButton && hasEverBeenActivated)) {
            // Set on the first change, which is always a press: the state starts released.
            hasEverBeenActivated = true;
            OnButtonPressed.Invoke(pressed);
            OnButtonPressedCommon.Invoke(pressed);
            if (pressed) {
                OnButtonPressedOn.Invoke();
                OnButtonPressedOnCommon.Invoke();
            }
        }
    }
    // Set again each step, so a changed SpringStiffness takes effect without re-enabling, and a
    // frequency set elsewhere is overwritten.
    if (engine::physics2d::SpringJoint2D* spring = Spring.Get()) {
        spring->SetFrequency(SpringStiffness);
    }
    activatedLastUpdate = pressed;
}

PIM_REFLECT(Button, "Pim.Button",
            .Base<Utils::CustomComponent>()
                .Field("Spring", &Button::Spring)
                .Field("CompressionNeeded", &Button::CompressionNeeded)
                .Range(0, 1)
                .Field("SpringStiffness", &Button::SpringStiffness)
                .Tooltip("hertz")
                .Field("StickyButton", &Button::StickyButton)
                .Field("ActivateByTouch", &Button::ActivateByTouch)
                .Field("TouchLayers", &Button::TouchLayers)
                .Field("OnButtonPressed", &Button::OnButtonPressed)
                .Field("OnButtonPressedCommon", &Button::OnButtonPressedCommon)
                .Field("OnButtonPressedOn", &Button::OnButtonPressedOn)
                .Field("OnButtonPressedOnCommon", &Button::OnButtonPressedOnCommon)
                .Field("OnButtonLowered", &Button::OnButtonLowered)
                .Field("OnButtonRaised", &Button::OnButtonRaised));

}  // namespace Pim
