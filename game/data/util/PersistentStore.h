#pragma once
// The analytics client's memory across restarts: the installation's client id and the session
// state, kept under "nox.data." keys of the engine's preference store.
//
// Stored forms:
//   CLIENT_ID, the four view keys     text
//   SESSION_COUNT                      32-bit integer (0 when missing)
//   SESSION_MINUTES_SINCE_LAST         32-bit integer (2147483647 when missing)
//   SESSION_LAST_ACTIVITY_TIME         text: the decimal form of a signed 64-bit integer whose
//                                      bits 0 to 61 count 100-nanosecond ticks since
//                                      0001-01-01 00:00:00 UTC and whose bits 62 and 63 are 1
//                                      and 0 (bit 62 marks the time as UTC)
// A key that holds the other kind of value (an integer under a text key, or the reverse) reads
// as the empty text or the key's default.
//
// The store writes into the preference store's memory and never asks it to save; the preference
// store saves at the end of the frame, when the app goes to the background and when it quits.
// Every save returns the value it saved, so a caller can store and assign in one step.
//
// The store keeps nothing itself: copies of a store are interchangeable. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/util/Session.h"
#include "game/data/util/UtcTicks.h"

namespace engine::platform {
class PreferenceStore;
}

namespace Nox::Data {

class PersistentStore {
public:
    static constexpr std::string_view CLIENT_ID = "nox.data.clientId";
    static constexpr std::string_view SESSION_COUNT = "nox.data.sessionCount";
    static constexpr std::string_view SESSION_MINUTES_SINCE_LAST =
        "nox.data.minutesSinceLastSession";
    static constexpr std::string_view SESSION_LAST_ACTIVITY_TIME = "nox.data.lastActivityTime";
    static constexpr std::string_view SESSION_CURRENT_VIEW_ID = "nox.data.currentViewId";
    static constexpr std::string_view SESSION_CURRENT_VIEW_TYPE = "nox.data.currentViewType";
    static constexpr std::string_view SESSION_PREVIOUS_VIEW_ID = "nox.data.previousViewId";
    static constexpr std::string_view SESSION_PREVIOUS_VIEW_TYPE = "nox.data.previousViewType";

    // What LoadMinutesSinceLastSession reads when nothing is stored: the largest 32-bit value.
    static constexpr std::int32_t MISSING_MINUTES_SINCE_LAST = 2147483647;

    // A store over the process-wide preference store, looked up on every call, so it follows
    // whichever store the app or a test installs.
    PersistentStore() = default;
    // A store over `preferences`, which must outlive the store and its copies.
    explicit PersistentStore(engine::platform::PreferenceStore& preferences)
        : preferences(&preferences) {}

    // nullopt when the key is missing; the empty text when it holds no text. The caller makes a
    // new id in both cases.
    std::optional<std::string> LoadClientId() const;
    std::string SaveClientId(std::string id) const;

    // A session filled from the seven session keys; `eventTime` is the last activity time when
    // none is stored (or the stored one does not read).
    Session LoadSession(Util::UtcTime eventTime) const;

    std::int32_t LoadSessionCount() const;
    // Reads the count, adds 1 and stores it; returns the new count. The count stops at the
    // largest 32-bit value instead of wrapping to a negative one.
    std::int32_t IncrementSessionCount() const;

    std::int32_t LoadMinutesSinceLastSession() const;
    std::int32_t SaveMinutesSinceLastSession(std::int32_t minutes) const;

    // `defaultTime` when the key is missing, does not hold a decimal 64-bit number, or holds a
    // time that system_clock cannot represent (before 1677 or after 2262).
    Util::UtcTime LoadLastActivityTime(Util::UtcTime defaultTime) const;
    // Stores `time` to the tick (rounded down) and returns the time as stored.
    Util::UtcTime SaveLastActivityTime(Util::UtcTime time) const;

    std::string LoadCurrentViewId() const;
    std::string LoadCurrentViewType() const;
    std::string LoadPreviousViewId() const;
    std::string LoadPreviousViewType() const;
    std::string SaveViewId(std::string viewId) const;
    std::string SaveViewType(std::string viewType) const;
    std::string SavePreviousViewId(std::string viewId) const;
    std::string SavePreviousViewType(std::string viewType) const;

    // The stored text of the last activity time `time` (rounded down to the tick).
    static std::string EncodeLastActivityTime(Util::UtcTime time);
    // The time a stored text holds; nullopt when it does not read (see LoadLastActivityTime).
    // Bits 62 and 63 are ignored, so every stored kind of time reads as UTC.
    static std::optional<Util::UtcTime> DecodeLastActivityTime(std::string_view stored);

private:
    engine::platform::PreferenceStore& Preferences() const;
    std::string LoadText(std::string_view key) const;
    std::string SaveText(std::string_view key, std::string value) const;

    // Null: the process-wide store.
    engine::platform::PreferenceStore* preferences = nullptr;
};

}  // namespace Nox::Data
