#pragma once

// TurnOnPlayer: releases the frozen player robot when its animation reaches the state that lets
// it go. It is a state hook: the robot model's controller names "Pim.TurnOnPlayer" among the
// hooks of that state, and entering the state clears the Disabled flag of the PlayerController
// above the animator's object (found on first use). A clip event may call OnStateEnter() too.
// Without a controller above it does nothing.

#include "engine/anim/IAnimatorStateHook.h"
#include "engine/core/Ref.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class PlayerController;

class TurnOnPlayer : public Utils::CustomComponent, public engine::IAnimatorStateHook {
public:
    void OnStateEnter();
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                      int layer) override;

    static void Reflect(engine::TypeBuilder<TurnOnPlayer>& type);

private:
    void Release(const engine::GameObject& from);

    engine::Ref<PlayerController> pc;
};

}  // namespace Pim
