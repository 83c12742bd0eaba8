/*
 * Reads and writes the client id and the session state through a preference store that is looked
 * up again on each call. Texts go through LoadText and SaveText, the count and the minutes through
 * the integer calls, and LoadSession gathers the single loads into one Session. The last activity
 * time passes through a pair of static converters, from a system_clock time to a decimal text and
 * back. Saves hand back what they wrote, so a caller's copy and the store stay equal.
 */
#include "game/data/util/PersistentStore.h"

#include <charconv>
#include <limits>
#include <utility>

#include "engine/platform/PreferenceStore.h"

namespace Nox::Data {

namespace {

constexpr std::uint64_t TICKS_MASK = (std::uint64_t{1} << 62) - 1;
constexpr std::uint64_t UTC_KIND_FLAG = std::uint64_t{1} << 62;

}  // namespace

engine::platform::PreferenceStore& PersistentStore::Preferences() const {
    return preferences != nullptr ? *preferences : engine::platform::PreferenceStore::Current();
}

std::string PersistentStore::LoadText(std::string_view key) const {
    return Preferences().GetString(key);
}

std::string PersistentStore::SaveText(std::string_view key, std::string value) const {
    Preferences().SetString(key, value);
    return value;
}

std::optional<std::string> PersistentStore::LoadClientId() const {
    auto& store = Preferences();
    // Testing only has_value() is not enough for the caller: a key that is present but holds an
    // integer gives an engaged optional with an empty text.
    if (!store.HasKey(CLIENT_ID)) {
        return std::nullopt;
    }
    return store.GetString(CLIENT_ID);
}

std::string PersistentStore::SaveClientId(std::string id) const {
    return SaveText(CLIENT_ID, std::move(id));
}

Session PersistentStore::LoadSession(Util::UtcTime eventTime) const {
    Session session;
    session.Count = LoadSessionCount();
    // With nothing stored this is 2147483647 next to a count of 0; starting the first session
    // replaces both.
    session.MinutesSinceLast = LoadMinutesSinceLastSession();
    session.LastActivityTime = LoadLastActivityTime(eventTime);
    session.ViewId = LoadCurrentViewId();
    session.ViewType = LoadCurrentViewType();
    session.PreviousViewId = LoadPreviousViewId();
    session.PreviousViewType = LoadPreviousViewType();
    return session;
}

std::int32_t PersistentStore::LoadSessionCount() const {
    return Preferences().GetInt(SESSION_COUNT, 0);
}

std::int32_t PersistentStore::IncrementSessionCount() const {
    const auto count = LoadSessionCount();
    // At 2147483647 the count stays put, because adding 1 would be signed overflow, which is
    // undefined behaviour.
    const auto next = count < std::numeric_limits<std::int32_t>::max() ? count + 1 : count;
    Preferences().SetInt(SESSION_COUNT, next);
    return next;
}

std::int32_t PersistentStore::LoadMinutesSinceLastSession() const {
    return Preferences().GetInt(SESSION_MINUTES_SINCE_LAST, MISSING_MINUTES_SINCE_LAST);
}

std::int32_t PersistentStore::SaveMinutesSinceLastSession(std::int32_t minutes) const {
    Preferences().SetInt(SESSION_MINUTES_SINCE_LAST, minutes);
    return minutes;
}

Util::UtcTime PersistentStore::LoadLastActivityTime(Util::UtcTime defaultTime) const {
    auto& store = Preferences();
    if (!store.HasKey(SESSION_LAST_ACTIVITY_TIME)) {
        return defaultTime;
    }
    // A text that does not decode is treated like a missing key. When the default is the event's
    // own time, the gap to that event is then zero.
    return DecodeLastActivityTime(store.GetString(SESSION_LAST_ACTIVITY_TIME))
        .value_or(defaultTime);
}

Util::UtcTime PersistentStore::SaveLastActivityTime(Util::UtcTime time) const {
    const auto stored = EncodeLastActivityTime(time);
    Preferences().SetString(SESSION_LAST_ACTIVITY_TIME, stored);
    // Reading back what was written gives the time to the tick, as a restart would see it.
    return DecodeLastActivityTime(stored).value_or(time);
}

std::string PersistentStore::LoadCurrentViewId() const {
    return LoadText(SESSION_CURRENT_VIEW_ID);
}

std::string PersistentStore::LoadCurrentViewType() const {
    return LoadText(SESSION_CURRENT_VIEW_TYPE);
}

std::string PersistentStore::LoadPreviousViewId() const {
    return LoadText(SESSION_PREVIOUS_VIEW_ID);
}

std::string PersistentStore::LoadPreviousViewType() const {
    return LoadText(SESSION_PREVIOUS_VIEW_TYPE);
}

std::string PersistentStore::SaveViewId(std::string viewId) const {
    return SaveText(SESSION_CURRENT_VIEW_ID, std::move(viewId));
}

std::string PersistentStore::SaveViewType(std::string viewType) const {
    return SaveText(SESSION_CURRENT_VIEW_TYPE, std::move(viewType));
}

std::string PersistentStore::SavePreviousViewId(std::string viewId) const {
    return SaveText(SESSION_PREVIOUS_VIEW_ID, std::move(viewId));
}

std::string PersistentStore::SavePreviousViewType(std::string viewType) const {
    return SaveText(SESSION_PREVIOUS_VIEW_TYPE, std::move(viewType));
}

std::string PersistentStore::EncodeLastActivityTime(Util::UtcTime time) {
    // Every time system_clock holds lies between 1677 and 2262, well inside the 62 bits.
    const auto ticks = Util::TICKS_AT_UNIX_EPOCH + Util::TicksSinceUnixEpoch(time).count();
    // The tick count is positive and below bit 62, so the OR acts as an addition and bit 63 stays
    // clear: the text never has a minus sign. For 1970-01-01 00:00:00 UTC, 621355968000000000
    // becomes "5233041986427387904".
    const auto binary =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | UTC_KIND_FLAG);
    return std::to_string(binary);
}

std::optional<Util::UtcTime> PersistentStore::DecodeLastActivityTime(std::string_view stored) {
    std::int64_t binary = 0;
    const auto* const end = stored.data() + stored.size();
    const auto [last, error] = std::from_chars(stored.data(), end, binary);
    // from_chars stops at the first character that is not part of the number, so the check on
    // `last` is what rejects a text such as "12x". An empty text fails through the error code.
    if (error != std::errc{} || last != end) {
        return std::nullopt;
    }
    // Masking in unsigned form also handles negative numbers, whose bit 63 is set. The subtraction
    // then moves the origin from year 1 to 1970: 5233041986427387904 masks to 621355968000000000
    // and gives tick 0.
    const auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(binary) & TICKS_MASK);
    return Util::FromTicksSinceUnixEpoch(Util::Ticks{ticks - Util::TICKS_AT_UNIX_EPOCH});
}

}  // namespace Nox::Data
