// The release calendar read through a manual clock: the instants around the start, the days of
// December, the end, and local time zones on both sides of UTC.

#include <chrono>

#include <gtest/gtest.h>

#include "engine/platform/Clock.h"
#include "game/users/DateHandler.h"

namespace Pim {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

class DateHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { DateHandler::SetClock(&clock); }
    void TearDown() override { DateHandler::SetClock(nullptr); }

    engine::platform::ManualClock clock;
};

// The UTC instant at which a clock `offset` from UTC shows the given local wall time.
system_clock::time_point Utc(local_seconds wall, seconds offset) {
    return system_clock::time_point{wall.time_since_epoch() - offset};
}

TEST_F(DateHandlerTest, ReleasesOneLevelPerLocalDayFromTheFirstOfDecember) {
    const local_days first{2017y / December / 1};
    const struct {
        const char* name;
        local_seconds Wall;
        seconds UtcOffset;
        int Expected;
    } rows[] = {
        {"the start instant", first, 0s, 1},
        {"one second before the start", first - 1s, 0s, 0},
        {"the whole day before the start", first - 23h, 0s, 0},
        {"two days before the start", first - 48h, 0s, 0},
        {"a year before", local_days{2016y / December / 1}, 0s, 0},
        {"the last second of the first day", first + 24h - 1s, 0s, 1},
        {"2 December", local_days{2017y / December / 2}, 0s, 2},
        {"24 December at midnight", local_days{2017y / December / 24}, 0s, 24},
        {"24 December just before midnight", local_days{2017y / December / 25} - 1s, 0s, 24},
        {"25 December", local_days{2017y / December / 25}, 0s, 25},
        {"31 December", local_days{2017y / December / 31} + 12h, 0s, 25},
        {"years later", local_days{2030y / March / 3}, 0s, 25},
        {"local midnight east of UTC", first, 2h, 1},
        {"local 23:59 on 30 November east of UTC", first - 1min, 2h, 0},
        {"local midnight west of UTC", first, -5h, 1},
        {"local 23:59 on 30 November west of UTC", first - 1min, -5h, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        clock.SetUtcOffset(row.UtcOffset);
        clock.Set(Utc(row.Wall, row.UtcOffset));
        EXPECT_EQ(row.Expected, DateHandler::GetDateUnlocked());
        EXPECT_EQ(row.Expected, DateHandler::GetUnlockedLevel());
    }
}

}  // namespace
}  // namespace Pim
