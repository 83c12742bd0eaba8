#pragma once

#include <cstdint>
#include <string>

#include "game/data/util/UtcTicks.h"

namespace Nox::Data {

// Where the installation's usage stands: which session it is in, since when, and which view the
// user is on. The view texts are never absent; a new session has them empty.
struct Session {
    // Number of this session on this installation, from 1; 0 before anything was tracked.
    std::int32_t Count = 0;
    // Whole minutes between the last activity of the previous session and the first event of
    // this one; negative when the device clock went back.
    std::int32_t MinutesSinceLast = 0;
    // Time of the last tracked event (UTC).
    Util::UtcTime LastActivityTime;
    std::string ViewId;
    std::string ViewType;
    std::string PreviousViewId;
    std::string PreviousViewType;

    friend bool operator==(const Session&, const Session&) = default;
};

}  // namespace Nox::Data
