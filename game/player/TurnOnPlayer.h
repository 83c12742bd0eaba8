#pragma once

// TurnOnPlayer: releases the frozen player robot when an animation reaches it. It sits beside
// the robot model's Animator, and the clip of the state that lets the robot go calls
// OnStateEnter from an event at its start: the PlayerController above (found on first use) has
// its Disabled flag cleared. Without one it does nothing.

#include "engine/core/Ref.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class PlayerController;

class TurnOnPlayer : public Utils::CustomComponent {
public:
    void OnStateEnter();

    static void Reflect(engine::TypeBuilder<TurnOnPlayer>& type);

private:
    engine::Ref<PlayerController> pc;
};

}  // namespace Pim
