#pragma once
// Wire timestamps (event::Timestamp) from UTC times.

#include "game/data/event.pb.h"
#include "game/data/util/UtcTicks.h"

namespace Nox::Data::Util {

class TimestampUtil {
public:
    TimestampUtil() = delete;

    // 1970-01-01 00:00:00 UTC, the time whose timestamp is the empty record.
    static constexpr UtcTime UnixEpochStart{};

    // With d the time's 100-nanosecond ticks since UnixEpochStart (rounded down): `seconds` is
    // d / 10,000,000 and `nanos` is the remainder times 100, so `nanos` is a multiple of 100 in
    // 0 to 999,999,900. Before 1970 the division rounds down as well: 0.5 s before the epoch is
    // seconds -1 and nanos 500,000,000, a valid timestamp of that instant.
    static event::Timestamp ToTimestamp(UtcTime time);
};

}  // namespace Nox::Data::Util
