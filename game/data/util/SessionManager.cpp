/*
 * Decides which session a tracked event belongs to and keeps the view history, with one Session in
 * memory that mirrors the store. The session is loaded by the first call that brings an event
 * time; later changes are saved and the saved value is assigned to the copy in memory. Current
 * measures the gap from the last activity but moves that time only when a session starts, so
 * UpdateLastActivityTime has to follow for the next gap to run from this event.
 */
#include "game/data/util/SessionManager.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Log.h"

namespace Nox::Data {

namespace {

constexpr std::int32_t MILLISECONDS_PER_MINUTE = 60000;

// The milliseconds as a 32-bit integer: the fraction dropped, values beyond the range at the
// nearest bound.
std::int32_t SaturatedInt32(double milliseconds) {
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    if (milliseconds <= static_cast<double>(lowest)) {
        return lowest;
    }
    if (milliseconds >= static_cast<double>(highest)) {
        return highest;
    }
    return static_cast<std::int32_t>(milliseconds);
}

}  // namespace

Session& SessionManager::EnsureLoaded(Util::UtcTime eventTime) {
    if (!current) {
        current = store.LoadSession(eventTime);
    }
    return *current;
}

const Session& SessionManager::Current(const SessionEvent& trackingEvent) {
    const auto& session = EnsureLoaded(trackingEvent.Time);
    // Taken before InitNewSession overwrites the last activity, and handed to it, because the
    // minutes since the last session come from the old time.
    const auto gap = Util::TicksBetween(session.LastActivityTime, trackingEvent.Time);
    // The count needs its own test: with nothing stored, the last activity defaults to this
    // event's time, so the gap is 0 and no time-out.
    if (session.Count == 0 || IsSessionTimeout(gap)) {
        InitNewSession(trackingEvent.Time, gap);
    }
    if (trackingEvent.View) {
        UpdateSessionViewState(trackingEvent.View->Id, trackingEvent.View->Type);
    }
    return *current;
}

bool SessionManager::IsSessionTimeout(Util::Ticks sinceLastActivity) {
    return std::abs(Util::ToMilliseconds(sinceLastActivity)) >
           static_cast<double>(SESSION_TIMEOUT_MILLIS);
}

bool SessionManager::IsApproachingSessionTimeout(const SessionEvent& trackingEvent) const {
    if (!current) {
        return false;
    }
    const auto gap = Util::TicksBetween(current->LastActivityTime, trackingEvent.Time);
    return std::abs(Util::ToMilliseconds(gap)) >
           static_cast<double>(CLOSE_TO_SESSION_TIMEOUT_THRESHOLD_MILLIS);
}

void SessionManager::InitNewSession(Util::UtcTime eventTime, Util::Ticks sinceLastActivity) {
    auto& session = EnsureLoaded(eventTime);
    session.Count = store.IncrementSessionCount();
    session.LastActivityTime = store.SaveLastActivityTime(eventTime);
    session.MinutesSinceLast = store.SaveMinutesSinceLastSession(MinutesOf(sinceLastActivity));
}

void SessionManager::UpdateSessionViewState(std::string viewId, std::string viewType) {
    if (!current) {
        engine::Log::Error("[SessionManager] No session is loaded yet; the view change to " +
                           viewId + " is ignored (track an event first)");
        return;
    }
    auto& session = *current;
    if (viewId == session.ViewId) {
        return;
    }
    // The old id and type must be saved as previous before the new ones replace them; going from
    // view A to B leaves A as previous. The texts moved from here are assigned again at once.
    session.PreviousViewId = store.SavePreviousViewId(std::move(session.ViewId));
    session.ViewId = store.SaveViewId(std::move(viewId));
    session.PreviousViewType = store.SavePreviousViewType(std::move(session.ViewType));
    session.ViewType = store.SaveViewType(std::move(viewType));
}

void SessionManager::UpdateLastActivityTime(const SessionEvent& trackingEvent) {
    auto& session = EnsureLoaded(trackingEvent.Time);
    session.LastActivityTime = store.SaveLastActivityTime(trackingEvent.Time);
}

std::int32_t SessionManager::MinutesOf(Util::Ticks sinceLastActivity) {
    // Integer division drops the fraction: a gap of -90.5 seconds is -90500 / 60000, which gives
    // -1. The 32-bit limit caps the result at 35791 minutes.
    return SaturatedInt32(Util::ToMilliseconds(sinceLastActivity)) / MILLISECONDS_PER_MINUTE;
}

}  // namespace Nox::Data
