#pragma once

// Button: a spring-loaded plate that counts as pressed while its spring is squeezed below
// CompressionNeeded of its rest length (strictly), or, with ActivateByTouch, while anything on a
// layer in TouchLayers touches the spring's object (through a CollisionCounter2D there, added
// when missing).
//
// Each physics step it compares the pressed state with the previous step's (false at the start,
// so a button that starts pressed reports it at once):
//   1. on a change, OnButtonLowered (now pressed) or OnButtonRaised (now released);
//   2. then, unless it is sticky and has been pressed before, OnButtonPressed(pressed) and its
//      Common list, and when pressed OnButtonPressedOn and its Common list;
//   3. the spring's frequency is set to SpringStiffness.
// A sticky button reports its first press and then keeps its pressed events still; Lowered and
// Raised keep following the plate.
//
// Spring, when unset, is the first spring joint on the button's object or its children, looked
// up when it is enabled. A button without one is reported once and is never pressed.

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/reflect/EventHook.h"
#include "game/framework/CustomComponent.h"
#include "game/mechanics/CollisionCounter2D.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class Button : public Utils::CustomComponent {
public:
    engine::Ref<engine::physics2d::SpringJoint2D> Spring;
    // Fraction of the rest length.
    float CompressionNeeded = 0.5F;
    // Hertz.
    float SpringStiffness = 2.0F;
    bool StickyButton = false;
    bool ActivateByTouch = false;
    std::uint32_t TouchLayers = engine::physics2d::ALL_LAYERS;
    engine::EventHook<bool> OnButtonPressed;
    engine::EventHook<bool> OnButtonPressedCommon;
    engine::EventHook<> OnButtonPressedOn;
    engine::EventHook<> OnButtonPressedOnCommon;
    engine::EventHook<> OnButtonLowered;
    engine::EventHook<> OnButtonRaised;

    bool Activated();
    bool HasEverBeenActivated() const { return hasEverBeenActivated; }

    static void Reflect(engine::TypeBuilder<Button>& type);

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    engine::Ref<CollisionCounter2D> counter;
    bool hasEverBeenActivated = false;
    bool activatedLastUpdate = false;
    bool reportedNoSpring = false;
};

}  // namespace Pim
