#pragma once

// TriggerCharacterAnimation: lets scene events set a trigger on the current player's animation
// controller. Without a current player, or with one that has no controller, it warns and does
// nothing.

#include <string>

#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class TriggerCharacterAnimation : public Utils::CustomComponent {
public:
    void SetTrigger(const std::string& trigger);

    static void Reflect(engine::TypeBuilder<TriggerCharacterAnimation>& type);
};

}  // namespace Pim
