#pragma once

// SyncConditional: on the target of each transition out of a SyncPoint. True once the sync has
// completed (the sync point just left and its partner are both back at NoSync, or the partner is
// Waiting); plain conditionals then weigh 1 and inverted ones 0, and while the sync is pending it
// is the other way round. A true, non-inverted answer clears the sync point's partner link.
// With a previous state that is not a sync point it answers false; with the link already cleared
// (by an earlier conditional of the same evaluation) it answers whether the sync point is back at
// NoSync, so every conditional of one evaluation agrees.

#include "engine/reflect/Reflect.h"
#include "game/ai/AIMultiplier.h"

namespace Pim::AI {

class SyncConditional : public AIConditional {
public:
    bool CheckCondition(AIBehaviour* previousState, const StateValue& stateObject) override;
    PIM_REFLECTABLE(SyncConditional);
};

}  // namespace Pim::AI
