#include "game/player/TurnOnPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/player/PlayerController.h"

namespace Pim {

PIM_REFLECT(TurnOnPlayer, "Pim.TurnOnPlayer",
            .Base<Utils::CustomComponent>().Method("OnStateEnter", &TurnOnPlayer::OnStateEnter));

void TurnOnPlayer::OnStateEnter() {
    if (pc.Get() == nullptr) {
        pc = GetGameObject().GetComponentInParent<PlayerController>(engine::IncludeInactive::Yes);
    }
    if (PlayerController* player = pc.Get()) {
        player->Disabled = false;
    }
}

}  // namespace Pim
