/*
 * Lets time pass in a chain, either without end, one frame at a time, or for a length that is
 * settled once before the wait begins.
 */
#include "game/ai/behaviours/WaitBehaviours.h"

#include <algorithm>
#include <limits>

#include "engine/core/routine/RoutineWaits.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/framework/RandomUtils.h"

namespace Pim::AI {

PIM_REFLECT(DoNothingForever, "Pim.AI.DoNothingForever", .Base<AIBehaviour>());
PIM_REFLECT(WaitBehaviour, "Pim.AI.WaitBehaviour",
            .Base<AIBehaviour>()
                .Field("WaitTimeMean", &WaitBehaviour::WaitTimeMean)
                .Field("WaitTimeStdDev", &WaitBehaviour::WaitTimeStdDev));

engine::Routine DoNothingForever::AIRoutine() {
    while (true) {
        // Without this wait the loop would never give control back and the game would hang.
        co_await engine::NextFrame{};
    }
}

engine::Routine WaitBehaviour::AIRoutine() {
    float seconds = 0.0F;
    if (const float* given = StateObject.Number()) {
        seconds = *given;
    } else {
        // The upper bound is the largest float, so in practice only the lower one cuts: a draw of
        // -0.3 becomes 0.
        seconds = std::clamp(RandomUtils::NormalizedRandom(WaitTimeMean, WaitTimeStdDev), 0.0F,
                             std::numeric_limits<float>::max());
    }
    co_await WaitGameSeconds(seconds);
}

}  // namespace Pim::AI
