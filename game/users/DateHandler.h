#pragma once
// The release calendar: from 1 December 2017, one more level each day, all 25 from 25 December.
//
// Days are counted on the device's local wall clock, so a level opens at local midnight. The
// clock is the platform's IClock: the device's own unless a test or tool installs another.
// Main thread only.

#include <chrono>

#include "engine/platform/Clock.h"

namespace Pim {

class DateHandler {
public:
    static constexpr int StartYear = 2017;
    static constexpr int StartMonth = 12;
    static constexpr int StartDay = 1;
    static constexpr int StartHour = 0;
    static constexpr int StartMinute = 0;
    static constexpr int StartSecond = 0;
    static constexpr int MinLevel = 0;
    static constexpr int MaxLevel = 25;

    DateHandler() = delete;

    // The first instant of the calendar on the local wall clock.
    static std::chrono::local_seconds StartDate();
    // The device's current local date and time.
    static engine::platform::LocalTime GetTime();

    // How many levels the calendar has released: the whole days from StartDate to the local
    // time now, plus 1, limited to MinLevel..MaxLevel. 1 from the first instant of 1 December
    // 2017, 24 from 24 December, 25 from 25 December on, and 0 at every instant before the start.
    static int GetDateUnlocked();
    // The same number.
    static int GetUnlockedLevel() { return GetDateUnlocked(); }

    // The clock GetTime reads (not owned; it must outlive its use). Null restores the device's.
    static void SetClock(const engine::platform::IClock* clock);
};

}  // namespace Pim
