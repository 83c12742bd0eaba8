/*
 * Tests two sources of time through the same pair of readings, UTC and local. The manual clock is
 * driven through instants whose local day differs from the UTC day. The system clock is read under
 * several values of TZ, each held by a scope object that restores the old zone before the next
 * row.
 */
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Clock.h"

namespace engine::platform {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

constexpr sys_days START = year{2017} / December / 1;

year_month_day LocalDay(const LocalTime& time) {
    return year_month_day{floor<days>(time.Wall())};
}

TEST(ManualClock, MovesOnlyWhenToldAndAppliesItsOffset) {
    ManualClock clock(START + 23h + 30min, 1h);
    EXPECT_EQ(clock.UtcNow(), START + 23h + 30min);
    EXPECT_EQ(clock.LocalNow().Utc, clock.UtcNow());
    EXPECT_EQ(LocalDay(clock.LocalNow()), year{2017} / December / 2) << "half past midnight here";

    // Advancing by a negative amount moves back: 23:30 less 45 min is 22:45 UTC, so 23:45 local,
    // still 1 December.
    clock.Advance(-45min);
    EXPECT_EQ(clock.UtcNow(), START + 22h + 45min);
    EXPECT_EQ(LocalDay(clock.LocalNow()), year{2017} / December / 1);

    // 22:45 less 23 h falls 15 min before midnight, at 23:45 on 30 November.
    clock.SetUtcOffset(-23h);
    EXPECT_EQ(LocalDay(clock.LocalNow()), year{2017} / November / 30);
    clock.Set(START);
    EXPECT_EQ(clock.UtcNow(), START);
}

// Sets the process time zone for one test and puts the old one back.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            // Copied into a string because setenv may invalidate the pointer from getenv. An empty
            // optional means TZ was unset, which differs from set but empty.
            previous = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneScope() {
        if (previous) {
            setenv("TZ", previous->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    std::optional<std::string> previous;
};

TEST(SystemClock, ReadsTheDeviceClockAndTimeZone) {
    struct Row {
        const char* zone;
        seconds offset;
    };
    // POSIX zone strings give the offset west of Greenwich, so "-5:30" is 5 h 30 min east.
    const Row rows[] = {{"UTC0", 0s}, {"IST-5:30", 5h + 30min}, {"NST3:30", -(3h + 30min)}};
    const SystemClock clock;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.zone);
        const TimeZoneScope zone(row.zone);
        // Bracketing both readings between two direct ones checks them without knowing the time:
        // before <= local <= utc <= after.
        const auto before = system_clock::now();
        const LocalTime local = clock.LocalNow();
        const auto utc = clock.UtcNow();
        const auto after = system_clock::now();
        EXPECT_LE(before, local.Utc);
        EXPECT_LE(local.Utc, utc);
        EXPECT_LE(utc, after);
        EXPECT_EQ(local.UtcOffset, row.offset);
        EXPECT_EQ(local.Wall().time_since_epoch() - local.Utc.time_since_epoch(), row.offset);
    }
}

}  // namespace
}  // namespace engine::platform
