/*
 * Looks the player up once and ends without waiting a frame; when none is found, the state object
 * is left untouched.
 */
#include "game/ai/FollowTumbo.h"

#include "engine/core/Find.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/player/LabPlayer.h"

namespace Pim::AI {

PIM_REFLECT(FollowTumbo, "Pim.AI.FollowTumbo", .Base<AIInterrupt>());

engine::Routine FollowTumbo::AIRoutine() {
    if (LabPlayer* player = engine::FindObjectOfType<LabPlayer>()) {
        StateObject = StateValue(player->GetTransform());
    }
    co_return;
}

}  // namespace Pim::AI
