/*
 * Passes a trigger name on to the current player's animator, looking the player up afresh on each
 * call, so no reference to an earlier player is kept.
 */
#include "game/player/TriggerCharacterAnimation.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/player/PlayerController.h"

namespace Pim {

PIM_REFLECT(TriggerCharacterAnimation, "Pim.TriggerCharacterAnimation",
            .Base<Utils::CustomComponent>().Method("SetTrigger",
                                                   &TriggerCharacterAnimation::SetTrigger));

void TriggerCharacterAnimation::SetTrigger(const std::string& trigger) {
    PlayerController* player = PlayerController::CurrentPlayer();
    if (player == nullptr) {
        Warning("Can't find PlayerController");
        return;
    }
    engine::Animator* animator = player->Animator.Get();
    if (animator == nullptr) {
        Warning("Animator not set on PlayerController");
        return;
    }
    // The name goes on as given; nothing here checks that the controller has such a trigger.
    animator->SetTrigger(trigger);
}

}  // namespace Pim
