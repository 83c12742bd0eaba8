#pragma once

#include <optional>
#include <string>

#include "game/data/util/UtcTicks.h"

namespace Nox::Data {

// What the session bookkeeping needs of a tracked event: its time, and for a view event the
// view it moves to.
struct SessionView {
    std::string Id;
    std::string Type;
};

struct SessionEvent {
    // When the event was made (UTC).
    Util::UtcTime Time;
    // Set for a view event.
    std::optional<SessionView> View;
};

}  // namespace Nox::Data
