#include "game/ai/SyncConditional.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/ai/SyncPoint.h"

namespace Pim::AI {

PIM_REFLECT(SyncConditional, "Pim.AI.SyncConditional", .Base<AIConditional>());

bool SyncConditional::CheckCondition(AIBehaviour* previousState, const StateValue& stateObject) {
    static_cast<void>(stateObject);
    auto* sync = dynamic_cast<SyncPoint*>(previousState);
    if (sync == nullptr) {
        return false;
    }
    SyncPoint* partner = sync->MatchingSyncPoint.Get();
    if (partner == nullptr) {
        // The link goes when an earlier conditional of this evaluation saw the sync complete:
        // the later ones must agree with it, or an inverted one would send the character back
        // to wait for a partner that has already gone.
        return sync->CurrentState == SyncPoint::State::NoSync;
    }
    const bool completed = sync->CurrentState == SyncPoint::State::NoSync &&
                           (partner->CurrentState == SyncPoint::State::NoSync ||
                            partner->CurrentState == SyncPoint::State::Waiting);
    if (completed && !InvertCondition) {
        sync->MatchingSyncPoint.Reset();
    }
    return completed;
}

}  // namespace Pim::AI
