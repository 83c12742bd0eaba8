/*
 * Checks how UTC times are split into seconds and nanoseconds, and how spans between times are
 * measured in ticks of 100 ns. The tables concentrate on the edges: parts of a tick, times before
 * the epoch and the longest spans. A last test takes the two ends of the clock's range and a round
 * trip through ticks.
 */
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/util/TimestampUtil.h"
#include "tests/game/data/util/SessionTestSupport.h"

namespace Nox::Data::Util {
namespace {

using namespace std::chrono_literals;
using Nox::Data::testing::DECEMBER_FIRST;

struct TimestampRow {
    std::string name;
    UtcTime time;
    std::int64_t seconds;
    // Counted forward from the seconds even before the epoch, so it is never negative in these
    // rows.
    std::int32_t nanos;
};

TEST(TimestampUtil, SplitsTicksIntoSecondsAndNanos) {
    const auto epoch = TimestampUtil::UnixEpochStart;
    // Rounding goes down, not toward zero. One nanosecond before the epoch falls into tick -1,
    // which is -1 s plus 999'999'900 ns; rounding toward zero would give the epoch itself.
    const std::vector<TimestampRow> rows = {
        {"the epoch", epoch, 0, 0},
        {"half a second after the epoch", epoch + 500ms, 0, 500'000'000},
        {"one tick", epoch + 100ns, 0, 100},
        {"a part of a tick is dropped", epoch + 199ns, 0, 100},
        {"less than a tick is nothing", epoch + 99ns, 0, 0},
        {"the last tick of a second", epoch + 999'999'999ns, 0, 999'999'900},
        {"a date to the tick", DECEMBER_FIRST + 123'456'789ns, 1'733'011'200, 123'456'700},
        {"half a second before the epoch", epoch - 500ms, -1, 500'000'000},
        {"a nanosecond before the epoch is the tick before", epoch - 1ns, -1, 999'999'900},
        {"whole seconds before the epoch", epoch - 3s, -3, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto timestamp = TimestampUtil::ToTimestamp(row.time);
        EXPECT_EQ(timestamp.seconds(), row.seconds);
        EXPECT_EQ(timestamp.nanos(), row.nanos);
    }
}

TEST(TimestampUtil, TheEpochIsAnEmptyRecord) {
    // Protobuf does not write plain number fields that hold zero, so zero seconds and zero nanos
    // take no bytes.
    EXPECT_EQ(TimestampUtil::ToTimestamp(TimestampUtil::UnixEpochStart).ByteSizeLong(), 0U);
}

struct SpanRow {
    std::string name;
    Ticks span;
    double milliseconds;
};

TEST(UtcTicks, SpansInMillisecondsAreLimited) {
    // The largest count, 9'223'372'036'854'775'807 ticks, divided by 10'000 is
    // 922'337'203'685'477.5807 ms; the limit cuts the fraction off in both directions.
    const std::vector<SpanRow> rows = {
        {"one tick", Ticks{1}, 0.0001},
        {"thirty minutes", 30min, 1'800'000.0},
        {"backwards", -45min, -2'700'000.0},
        {"the longest span", Ticks::max(), 922'337'203'685'477.0},
        {"the longest span backwards", Ticks::min(), -922'337'203'685'477.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(ToMilliseconds(row.span), row.milliseconds);
    }
}

TEST(UtcTicks, SpansBetweenFarTimesDoNotOverflow) {
    const auto earliest = UtcTime::min();
    const auto latest = UtcTime::max();
    // Plain subtraction of these two would overflow the clock's own count and could turn the sign,
    // hence the checks for a positive span and its exact negative.
    const auto span = TicksBetween(earliest, latest);
    EXPECT_GT(span.count(), 0);
    EXPECT_EQ(TicksBetween(latest, earliest), -span);
    // Just outside what system_clock holds: no time, instead of a wrapped one.
    EXPECT_FALSE(
        FromTicksSinceUnixEpoch(std::chrono::floor<Ticks>(latest.time_since_epoch()) + Ticks{1}));
    EXPECT_EQ(FromTicksSinceUnixEpoch(TicksSinceUnixEpoch(DECEMBER_FIRST)), DECEMBER_FIRST);
}

}  // namespace
}  // namespace Nox::Data::Util
