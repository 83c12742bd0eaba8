#include "game/ai/FollowTumbo.h"

#include "engine/reflect/TypeBuilder.h"

namespace Pim::AI {

PIM_REFLECT(FollowTumbo, "Pim.AI.FollowTumbo", .Base<AIInterrupt>());

engine::Routine FollowTumbo::AIRoutine() {
    StateObject.Reset();
    co_return;
}

}  // namespace Pim::AI
