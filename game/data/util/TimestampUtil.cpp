#include "game/data/util/TimestampUtil.h"

#include <cstdint>

namespace Nox::Data::Util {

namespace {

constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
constexpr std::int64_t NANOSECONDS_PER_TICK = 100;

}  // namespace

event::Timestamp TimestampUtil::ToTimestamp(UtcTime time) {
    const auto ticks = TicksBetween(UnixEpochStart, time).count();
    auto seconds = ticks / TICKS_PER_SECOND;
    auto remainder = ticks % TICKS_PER_SECOND;
    // Integer division truncates towards zero; a negative remainder would make negative nanos,
    // which no timestamp reader accepts.
    if (remainder < 0) {
        seconds -= 1;
        remainder += TICKS_PER_SECOND;
    }
    event::Timestamp timestamp;
    timestamp.set_seconds(seconds);
    timestamp.set_nanos(static_cast<std::int32_t>(remainder * NANOSECONDS_PER_TICK));
    return timestamp;
}

}  // namespace Nox::Data::Util
