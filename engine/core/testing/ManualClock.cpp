/*
 * Advances time by positive steps only and hands out a reader of the live value.
 */
#include "engine/core/testing/ManualClock.h"

namespace engine::testing {

void ManualClock::Advance(double seconds) {
    if (seconds > 0.0) {
        now += seconds;
    }
}

std::function<double()> ManualClock::Function() const {
    return [this] { return now; };
}

}  // namespace engine::testing
