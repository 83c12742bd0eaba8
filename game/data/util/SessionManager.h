#pragma once
// Sessions of tracked events and the history of views, kept through a PersistentStore.
//
// A session is a run of tracked events with no gap of more than 30 minutes between one event
// and the next, measured on the events' own UTC times, whether or not the app was closed in
// between. The first event ever starts session 1; every event more than 30 minutes (either way:
// device clocks go back) from the last activity starts the next one. Nothing else ends a
// session.
//
// The data client calls, for every event: Current, then builds and hands on the event, then
// UpdateLastActivityTime. Gaps are therefore measured from the previous tracked event, also one
// from an earlier run.
//
// Spans are compared in milliseconds (a double: ticks times 0.0001), by absolute value and
// strictly: exactly 30 minutes stays in the session. Every change is written through to the
// store at once. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "game/data/util/PersistentStore.h"
#include "game/data/util/Session.h"
#include "game/data/util/SessionEvent.h"
#include "game/data/util/UtcTicks.h"

namespace Nox::Data {

class SessionManager {
public:
    // A gap longer than this starts a new session (30 minutes).
    static constexpr std::int64_t SESSION_TIMEOUT_MILLIS = 1800000;
    // A gap longer than this is close to the time-out (20 minutes); heartbeats ask for it.
    static constexpr std::int64_t CLOSE_TO_SESSION_TIMEOUT_THRESHOLD_MILLIS = 1200000;

    explicit SessionManager(PersistentStore store) : store(store) {}

    // The session for `trackingEvent`:
    //   1. the first call of the run loads the stored session, with the event's time as the
    //      last activity when none is stored;
    //   2. the gap is the event's time minus the last activity (negative when the clock went
    //      back);
    //   3. when nothing was ever tracked (count 0) or the gap is a time-out, a new session
    //      starts (InitNewSession);
    //   4. a view event then moves the view history to its view (UpdateSessionViewState).
    // The reference stays valid for the manager's life; the next call may change it.
    const Session& Current(const SessionEvent& trackingEvent);

    // True when the span is longer than SESSION_TIMEOUT_MILLIS, either way.
    static bool IsSessionTimeout(Util::Ticks sinceLastActivity);

    // True when a session was loaded in this run and `trackingEvent` lies more than
    // CLOSE_TO_SESSION_TIMEOUT_THRESHOLD_MILLIS from its last activity, either way. False before
    // the first event of the run, whatever the store holds.
    bool IsApproachingSessionTimeout(const SessionEvent& trackingEvent) const;

    // Starts the next session, in this order: the count becomes the store's incremented count;
    // the last activity becomes `eventTime`; the minutes since the last session become the gap
    // in whole milliseconds (limited to the 32-bit range, so any gap beyond about 24.8 days
    // counts as 2,147,483,647 ms) divided by 60,000, rounded toward zero. Each is saved.
    // Loads the stored session first when none is loaded yet.
    void InitNewSession(Util::UtcTime eventTime, Util::Ticks sinceLastActivity);

    // Moves to the view `viewId`, unless it is already the current one (compared exactly; the
    // type is then left as it is, even when it differs). Otherwise, each saved as it is set:
    // the previous id becomes the current id, the current id `viewId`, the previous type the
    // current type, the current type `viewType`. Before any session is loaded in this run it
    // logs an error and changes nothing: there is no event time to load one with.
    void UpdateSessionViewState(std::string viewId, std::string viewType);

    // The event's time becomes the last activity, saved. Loads the stored session first when
    // none is loaded yet.
    void UpdateLastActivityTime(const SessionEvent& trackingEvent);

    // The whole minutes a gap counts as (see InitNewSession).
    static std::int32_t MinutesOf(Util::Ticks sinceLastActivity);

private:
    Session& EnsureLoaded(Util::UtcTime eventTime);

    std::optional<Session> current;
    PersistentStore store;
};

}  // namespace Nox::Data
