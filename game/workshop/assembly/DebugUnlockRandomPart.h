#pragma once
// DebugUnlockRandomPart: a tester's button. UnlockRandomPart unlocks, for the current profile, one
// part picked at random among the parts menus' templates that are still locked (without saving
// the profile), then rebuilds every parts menu so the shelf shows it. With nothing left to
// unlock nothing happens.

#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace Pim {

class DebugUnlockRandomPart : public Utils::CustomComponent {
public:
    void UnlockRandomPart();

    PIM_REFLECTABLE(DebugUnlockRandomPart);
};

}  // namespace Pim
