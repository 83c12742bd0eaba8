#pragma once
// Wall-clock time for the game: the current UTC instant and the device's local time.
//
// Everything that reads the date or stamps an event asks an IClock, so tests run on a
// ManualClock and never depend on when or where they run. Game time (scaled, paused) is the
// engine's frame clock, not this.

#include <chrono>

namespace engine::platform {

// A moment as the device's time zone shows it: the UTC instant plus the offset of local time
// from UTC at that instant (positive east of Greenwich, daylight saving included).
struct LocalTime {
    std::chrono::system_clock::time_point Utc;
    std::chrono::seconds UtcOffset{0};

    // What a wall clock in the local zone reads: Utc shifted by UtcOffset. Calendar questions
    // ("which day is it here?") are answered from this, e.g. floor<days>(Wall()).
    std::chrono::local_time<std::chrono::system_clock::duration> Wall() const {
        return std::chrono::local_time<std::chrono::system_clock::duration>{Utc.time_since_epoch() +
                                                                            UtcOffset};
    }
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual std::chrono::system_clock::time_point UtcNow() const = 0;
    virtual LocalTime LocalNow() const = 0;
};

// The device's clock and time zone (the TZ environment variable or the system's zone).
class SystemClock final : public IClock {
public:
    std::chrono::system_clock::time_point UtcNow() const override;
    LocalTime LocalNow() const override;
};

// A clock that stands still until a test moves it. The offset applies to every reading.
class ManualClock final : public IClock {
public:
    explicit ManualClock(std::chrono::system_clock::time_point start = {},
                         std::chrono::seconds utcOffset = std::chrono::seconds{0})
        : now(start), offset(utcOffset) {}

    std::chrono::system_clock::time_point UtcNow() const override { return now; }
    LocalTime LocalNow() const override { return LocalTime{now, offset}; }

    void Set(std::chrono::system_clock::time_point utc) { now = utc; }
    // Negative steps are allowed: device clocks are set back.
    void Advance(std::chrono::system_clock::duration step) { now += step; }
    void SetUtcOffset(std::chrono::seconds utcOffset) { offset = utcOffset; }

private:
    std::chrono::system_clock::time_point now;
    std::chrono::seconds offset;
};

}  // namespace engine::platform
