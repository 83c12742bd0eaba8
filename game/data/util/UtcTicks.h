#pragma once
// UTC times and spans counted in 100-nanosecond ticks, the unit of the analytics client's stored
// times and wire timestamps.
//
// A time is a std::chrono::system_clock::time_point (UTC). Spans between two times are taken in
// ticks, which hold any difference of two such times without overflow (system_clock itself
// counts nanoseconds and would overflow for differences beyond about 292 years). Conversions to
// ticks round down, towards the earlier time, also before 1970.

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>

namespace Nox::Data::Util {

using UtcTime = std::chrono::system_clock::time_point;
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// Ticks from 0001-01-01 00:00:00 to 1970-01-01 00:00:00 (both UTC).
inline constexpr std::int64_t TICKS_AT_UNIX_EPOCH = 621'355'968'000'000'000;

// Whole ticks since 1970-01-01 00:00:00 UTC, rounded down.
Ticks TicksSinceUnixEpoch(UtcTime time);

// The time `ticks` after 1970-01-01 00:00:00 UTC; nullopt when system_clock cannot hold it
// (outside about 1677-09-21 to 2262-04-11).
std::optional<UtcTime> FromTicksSinceUnixEpoch(Ticks ticks);

// `later` minus `earlier`, negative when `later` is the earlier one. Never overflows.
Ticks TicksBetween(UtcTime earlier, UtcTime later);

// The span in milliseconds: ticks times 0.0001, limited to +-922,337,203,685,477.
double ToMilliseconds(Ticks span);

}  // namespace Nox::Data::Util
