/*
 * Sends events with fixed times through the session manager and checks when they continue a
 * session, when they start the next one, and what is saved. Track asks for the session an event
 * belongs to and then records the event's time as the last activity, so the next event is measured
 * from there. Restart rebuilds the store and the manager over the same file, which leaves just the
 * saved keys to go on from. Several tests clear the keys and restart before each row, because the
 * rows share one fixture.
 */
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/game/data/util/SessionTestSupport.h"

namespace Nox::Data::testing {
namespace {

using SessionManagerTest = SessionFixture;
using Util::Ticks;

TEST_F(SessionManagerTest, TheFirstEventOfAFreshInstallationStartsSessionOne) {
    const auto& session = Track(ViewAt(DECEMBER_FIRST, "menu", "scene"));

    EXPECT_EQ(Describe(session), "count 1, minutes 0, view menu/scene after /");
    EXPECT_EQ(session.LastActivityTime, DECEMBER_FIRST);
    auto& preferences = Preferences();
    EXPECT_EQ(preferences.GetInt("nox.data.sessionCount"), 1);
    // A stored zero is easily mistaken for a missing key, so the key itself is checked first and
    // the read below falls back to -1 instead of 0.
    ASSERT_TRUE(preferences.HasKey("nox.data.minutesSinceLastSession"));
    EXPECT_EQ(preferences.GetInt("nox.data.minutesSinceLastSession", -1), 0);
    // The literal pins the saved text. A comparison with EncodeLastActivityTime, as other tests
    // make it, would not notice a change in the encoding.
    EXPECT_EQ(preferences.GetString("nox.data.lastActivityTime"), "5250372098427387904");
    EXPECT_EQ(preferences.GetString("nox.data.currentViewId"), "menu");
    EXPECT_EQ(preferences.GetString("nox.data.currentViewType"), "scene");
    EXPECT_FALSE(preferences.HasKey("nox.data.clientId"));
}

struct GapRow {
    std::string name;
    // Measured from the start of session 2; a negative gap is a clock that was set back.
    Ticks gap;
    std::string expected;  // Describe() of the session the event lands in
};

// Set-up: session 2 began 45 minutes after session 1, on view "a". Then one more event after
// the row's gap, with or without a restart of the game in between.
TEST_F(SessionManagerTest, AGapOfMoreThanThirtyMinutesEitherWayStartsTheNextSession) {
    using namespace std::chrono;
    // Whole minutes are counted, so 30 minutes and a millisecond give 30. Forty days are
    // 3,456,000,000 ms, above the 32-bit limit of 2,147,483,647 ms; the limit divided by 60,000
    // gives 35791, where the full span would give 57600. Backwards the result is rounded toward
    // zero, to -35791.
    const std::vector<GapRow> rows = {
        {"10 minutes later continues the session", 10min,
         "count 2, minutes 45, view a/scene after /"},
        {"exactly 30 minutes stays", 30min, "count 2, minutes 45, view a/scene after /"},
        {"a millisecond more starts the next", 30min + 1ms,
         "count 3, minutes 30, view a/scene after /"},
        {"40 days count the 32-bit bound of milliseconds", days{40},
         "count 3, minutes 35791, view a/scene after /"},
        {"clock set back 45 minutes", -45min, "count 3, minutes -45, view a/scene after /"},
        {"clock set back exactly 30 minutes stays", -30min,
         "count 2, minutes 45, view a/scene after /"},
        {"clock set back 40 days", -days{40}, "count 3, minutes -35791, view a/scene after /"},
    };
    for (const bool restart : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name + (restart ? ", after a restart" : ""));
            // Clearing comes before the restart, so the new manager stands over a store that no
            // longer holds the previous row's session.
            Preferences().DeleteAll();
            Restart();
            const auto first = DECEMBER_FIRST;
            const auto second = first + 45min;
            Track(ViewAt(first, "a", "scene"));
            // A session that continues must keep these 45 minutes. No row that starts session 3
            // expects 45, so a value left over from session 2 would be noticed.
            ASSERT_EQ(Describe(Track(EventAt(second))),
                      "count 2, minutes 45, view a/scene after /");
            if (restart) {
                Restart();
            }

            const auto when = second + row.gap;
            // Current is called alone, not through Track, so the last activity can be checked
            // before this event's time replaces it. The result is copied because the manager is
            // used again below.
            const auto session = Manager().Current(EventAt(when));
            EXPECT_EQ(Describe(session), row.expected);
            const bool next = session.Count == 3;
            // A new session begins with the event's own time, while a continued one still shows
            // the time of the event before it.
            EXPECT_EQ(session.LastActivityTime, next ? when : second);
            EXPECT_EQ(Preferences().GetInt(PersistentStore::SESSION_COUNT), session.Count);
            EXPECT_EQ(Preferences().GetInt(PersistentStore::SESSION_MINUTES_SINCE_LAST),
                      session.MinutesSinceLast);

            Manager().UpdateLastActivityTime(EventAt(when));
            EXPECT_EQ(Preferences().GetString(PersistentStore::SESSION_LAST_ACTIVITY_TIME),
                      PersistentStore::EncodeLastActivityTime(when));
            // What the next run reads back is what this one holds.
            const auto held = Manager().Current(EventAt(when));
            Restart();
            // The time passed in belongs to no event of this test, so an equal last activity must
            // have come from the saved keys.
            EXPECT_EQ(Store().LoadSession(DECEMBER_FIRST - days{1}), held);
        }
    }
}

TEST_F(SessionManagerTest, ViewHistoryMovesOnlyWhenTheViewIdChanges) {
    std::vector<std::string> story;
    auto time = DECEMBER_FIRST;
    // Events are a minute apart, far below the time-out, so the count stays 1 even across the
    // restart and just the view fields can change.
    const auto track = [&](const SessionEvent& event) {
        story.push_back(Describe(Track(event)));
        time += 1min;
    };
    track(ViewAt(time, "a", "scene"));
    track(ViewAt(time, "a", "popup"));  // same id: even the type stays
    track(EventAt(time));               // not a view: nothing moves
    track(ViewAt(time, "b", "level"));
    // View "c" can name b/level as the one before it only if the current view was saved and read
    // back here.
    Restart();
    track(ViewAt(time, "c", "scene"));

    EXPECT_EQ(story, (std::vector<std::string>{
                         "count 1, minutes 0, view a/scene after /",
                         "count 1, minutes 0, view a/scene after /",
                         "count 1, minutes 0, view a/scene after /",
                         "count 1, minutes 0, view b/level after a/scene",
                         "count 1, minutes 0, view c/scene after b/level",
                     }));
    EXPECT_EQ(Preferences().GetString(PersistentStore::SESSION_PREVIOUS_VIEW_ID), "b");
    EXPECT_EQ(Preferences().GetString(PersistentStore::SESSION_PREVIOUS_VIEW_TYPE), "level");
}

struct ApproachRow {
    std::string name;
    Ticks sinceLastEvent;
    bool approaching;
};

TEST_F(SessionManagerTest, AHeartbeatIsCloseToTheTimeOutAfterMoreThanTwentyMinutes) {
    // An earlier run left a day-old session behind.
    Track(EventAt(DECEMBER_FIRST - std::chrono::days{1}));
    Restart();
    // The saved session is a full day old, well past twenty minutes, but it must not count until
    // this run has tracked an event.
    EXPECT_FALSE(Manager().IsApproachingSessionTimeout(EventAt(DECEMBER_FIRST)))
        << "nothing tracked in this run yet";

    // Coming a day after the saved event, this one starts session 2. The rows below are measured
    // from it, and none of them may move its time.
    Track(EventAt(DECEMBER_FIRST));
    const std::vector<ApproachRow> rows = {
        {"19 minutes", 19min, false},
        {"exactly 20 minutes", 20min, false},
        {"20 minutes and a millisecond", 20min + 1ms, true},
        {"21 minutes", 21min, true},
        {"clock set back 21 minutes", -21min, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(
            Manager().IsApproachingSessionTimeout(EventAt(DECEMBER_FIRST + row.sinceLastEvent)),
            row.approaching);
    }
    EXPECT_EQ(Manager().Current(EventAt(DECEMBER_FIRST)).Count, 2) << "asking changes nothing";
}

TEST(SessionManager, TheTimeOutIsStrictlyMoreThanThirtyMinutesEitherWay) {
    struct Row {
        std::string name;
        Ticks span;
        bool timeout;
    };
    // The one-tick rows show that the bound itself still belongs to the session. The longest span
    // back is the delicate one: Ticks::min() has no positive counterpart in its type, so negating
    // it to compare sizes would overflow.
    const std::vector<Row> rows = {
        {"none", Ticks{0}, false},
        {"30 minutes", 30min, false},
        {"30 minutes and a tick", 30min + Ticks{1}, true},
        {"30 minutes back", -30min, false},
        {"30 minutes and a tick back", -30min - Ticks{1}, true},
        {"the longest span", Ticks::max(), true},
        {"the longest span back", Ticks::min(), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SessionManager::IsSessionTimeout(row.span), row.timeout);
    }
}

TEST_F(SessionManagerTest, AViewChangeBeforeAnyEventIsReportedAndIgnored) {
    // No event has reached Current yet, so there is no session to change. The call must log one
    // error and must not save the view id.
    Manager().UpdateSessionViewState("a", "scene");
    EXPECT_EQ(ErrorCount(), 1U);
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error, "No session is loaded yet"));
    EXPECT_FALSE(Preferences().HasKey(PersistentStore::SESSION_CURRENT_VIEW_ID));
}

struct FlushRow {
    std::string name;
    std::function<void(engine::Engine&)> notify;
};

// The session keys reach the file when the app goes to the background or quits, without
// waiting for the end of the frame.
TEST_F(SessionManagerTest, SessionKeysReachTheFileWhenTheAppLeaves) {
    const std::vector<FlushRow> rows = {
        {"background", [](engine::Engine& engine) { engine.NotifyPause(true); }},
        {"quit", [](engine::Engine& engine) { engine.NotifyQuit(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The restart closes the store and so writes the cleared state to the file. Otherwise the
        // first row's count would still be there and the check before the notice would fail.
        Preferences().DeleteAll();
        Restart();
        // Restart has replaced the store object, so the new one must be attached before the row
        // sends its notice.
        Preferences().AttachTo(GetEngine());
        Store().SaveClientId("client-" + row.name);
        Track(ViewAt(DECEMBER_FIRST, "menu", "scene"));
        // A second store on the same file shows what was written, not what the live store holds in
        // memory. With no count found here, the one found later must have been saved by the
        // notice.
        ASSERT_FALSE(engine::platform::PreferenceStore::OpenFile(PreferencesFile())
                         ->HasKey(PersistentStore::SESSION_COUNT))
            << "saved before the app left";

        row.notify(GetEngine());

        const auto reader = engine::platform::PreferenceStore::OpenFile(PreferencesFile());
        EXPECT_EQ(reader->GetString(PersistentStore::CLIENT_ID), "client-" + row.name);
        EXPECT_EQ(reader->GetInt(PersistentStore::SESSION_COUNT), 1);
        EXPECT_EQ(reader->GetString(PersistentStore::SESSION_LAST_ACTIVITY_TIME),
                  "5250372098427387904");
        EXPECT_EQ(reader->GetString(PersistentStore::SESSION_CURRENT_VIEW_ID), "menu");
    }
}

}  // namespace
}  // namespace Nox::Data::testing
