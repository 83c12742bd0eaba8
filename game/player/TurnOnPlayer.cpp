/*
 * Both entry points end in Release, which finds the player's controller once, keeps it and clears
 * its Disabled flag.
 */
#include "game/player/TurnOnPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/player/PlayerController.h"

namespace Pim {

// OnStateEnter is overloaded, so the cast is needed to pick the version without arguments.
PIM_REFLECT(TurnOnPlayer, "Pim.TurnOnPlayer",
            .Base<Utils::CustomComponent>().Method(
                "OnStateEnter",
                static_cast<void (TurnOnPlayer::*)()>(&TurnOnPlayer::OnStateEnter)));

void TurnOnPlayer::OnStateEnter() {
    Release(GetGameObject());
}

void TurnOnPlayer::OnStateEnter(engine::Animator& animator,
                                const engine::AnimatorStateInfo& /*state*/, int /*layer*/) {
    Release(animator.GetGameObject());
}

void TurnOnPlayer::Release(const engine::GameObject& from) {
    // The search runs again if the kept reference is empty; inactive objects count too.
    if (pc.Get() == nullptr) {
        pc = from.GetComponentInParent<PlayerController>(engine::IncludeInactive::Yes);
    }
    if (PlayerController* player = pc.Get()) {
        player->Disabled = false;
    }
}

}  // namespace Pim
