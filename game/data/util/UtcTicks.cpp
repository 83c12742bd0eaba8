#include "game/data/util/UtcTicks.h"

#include <algorithm>
#include <ratio>

namespace Nox::Data::Util {

namespace {

// Ticks are taken from system_clock's own count; a count coarser than a tick could overflow when
// scaled up, and the bounds below rely on it being at least as fine.
static_assert(std::ratio_less_equal_v<UtcTime::period, Ticks::period>);

constexpr double MILLISECONDS_PER_TICK = 0.0001;
constexpr double MAX_SPAN_MILLISECONDS = 922'337'203'685'477.0;

}  // namespace

Ticks TicksSinceUnixEpoch(UtcTime time) {
    return std::chrono::floor<Ticks>(time.time_since_epoch());
}

std::optional<UtcTime> FromTicksSinceUnixEpoch(Ticks ticks) {
    // The bounds are the ticks of the earliest and latest times system_clock holds, so the cast
    // below cannot overflow.
    const auto earliest = std::chrono::ceil<Ticks>(UtcTime::min().time_since_epoch());
    const auto latest = std::chrono::floor<Ticks>(UtcTime::max().time_since_epoch());
    if (ticks < earliest || ticks > latest) {
        return std::nullopt;
    }
    return UtcTime{std::chrono::duration_cast<UtcTime::duration>(ticks)};
}

Ticks TicksBetween(UtcTime earlier, UtcTime later) {
    // Each side is at most a hundredth of the int64 range (a tick is at least 100 system_clock
    // counts), so the difference fits.
    return TicksSinceUnixEpoch(later) - TicksSinceUnixEpoch(earlier);
}

double ToMilliseconds(Ticks span) {
    const auto milliseconds = static_cast<double>(span.count()) * MILLISECONDS_PER_TICK;
    return std::clamp(milliseconds, -MAX_SPAN_MILLISECONDS, MAX_SPAN_MILLISECONDS);
}

}  // namespace Nox::Data::Util
