#pragma once

// BackKey: the keys that mean "take me back" (Escape on a keyboard, the system's back key on a
// phone: Android's back button or gesture) raise OnPressed, once in the frame the key goes down.
// A key held down raises it once; a key that goes down while the component is disabled or its
// object inactive raises nothing, so a screen that is going away no longer answers.

#include "engine/core/Component.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"

namespace Pim::Inputs {

class BackKey : public engine::Component {
public:
    // Raised in Update of the frame Escape or Back goes down (once when both do).
    engine::EventHook<> OnPressed;

    PIM_REFLECTABLE(BackKey);

protected:
    void Update() override;
};

}  // namespace Pim::Inputs
