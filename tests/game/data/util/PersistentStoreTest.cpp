/*
 * Checks how analytics session values are written to the preference store and read back, including
 * after a restart. The tests go through stores obtained from the fixture, then inspect the same
 * preferences directly or seed them with raw values, so saving and loading are checked separately
 * rather than only as a round trip. Reads of absent or unreadable values must yield defaults, with
 * the caller supplying the one for the last activity time. The last test instead uses a
 * default-constructed store, which works on whichever preference store is installed process-wide.
 */
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/util/TimestampUtil.h"
#include "tests/game/data/util/SessionTestSupport.h"

namespace Nox::Data::testing {
namespace {

using PersistentStoreTest = SessionFixture;

TEST_F(PersistentStoreTest, AFreshInstallationReadsTheDefaults) {
    const auto store = Store();
    EXPECT_EQ(store.LoadClientId(), std::nullopt);
    const auto session = store.LoadSession(DECEMBER_FIRST);
    // With nothing stored, the count is 0, the minutes are the largest 32-bit integer and the time
    // is the argument itself.
    EXPECT_EQ(session, (Session{0, 2147483647, DECEMBER_FIRST, "", "", "", ""}));
    EXPECT_FALSE(Preferences().HasUnsavedChanges()) << "reading must not write";
}

// The stored forms are what earlier installations wrote and what restarts read: exact texts and
// integers, not whatever the code happens to produce.
TEST_F(PersistentStoreTest, SavesReturnTheValueAndStoreTheExactForm) {
    const auto store = Store();
    EXPECT_EQ(store.SaveClientId("0f8c6a54-3c1e-4b7a-9d2e-5a6b7c8d9e0f"),
              "0f8c6a54-3c1e-4b7a-9d2e-5a6b7c8d9e0f");
    EXPECT_EQ(store.SaveMinutesSinceLastSession(-45), -45);
    EXPECT_EQ(store.IncrementSessionCount(), 1);
    EXPECT_EQ(store.IncrementSessionCount(), 2);
    // Below a tick is dropped, and the returned time is the time as stored.
    EXPECT_EQ(store.SaveLastActivityTime(DECEMBER_FIRST + 150ns), DECEMBER_FIRST + 100ns);
    EXPECT_EQ(store.SaveViewId("level-1"), "level-1");
    EXPECT_EQ(store.SavePreviousViewType("scene"), "scene");

    // The keys are spelled out here instead of taken from the PersistentStore constants, so
    // changing a key's text fails this test rather than silently losing values already on devices.
    auto& preferences = Preferences();
    EXPECT_EQ(preferences.GetString("nox.data.clientId"), "0f8c6a54-3c1e-4b7a-9d2e-5a6b7c8d9e0f");
    EXPECT_EQ(preferences.GetInt("nox.data.sessionCount", -1), 2);
    EXPECT_EQ(preferences.GetInt("nox.data.minutesSinceLastSession"), -45);
    // 2024-12-01 00:00:00 UTC is 638686080000000000 ticks since 0001-01-01; bit 62 marks UTC.
    EXPECT_EQ(preferences.GetString("nox.data.lastActivityTime"), "5250372098427387905");
    EXPECT_EQ(preferences.GetString("nox.data.currentViewId"), "level-1");
    EXPECT_EQ(preferences.GetString("nox.data.previousViewType"), "scene");

    Restart();
    // The epoch passed as fallback differs from the saved time, so a match proves the time was
    // read from storage. The two empty strings were never saved.
    EXPECT_EQ(Store().LoadSession(Util::TimestampUtil::UnixEpochStart),
              (Session{2, -45, DECEMBER_FIRST + 100ns, "level-1", "", "", "scene"}));
    EXPECT_EQ(Store().LoadClientId(), "0f8c6a54-3c1e-4b7a-9d2e-5a6b7c8d9e0f");
}

// An empty text is stored as an empty string, which is a different case from nullopt.
struct StoredTimeRow {
    std::string name;
    std::optional<std::string> text;        // nullopt: the key holds the integer 7
    std::optional<Util::UtcTime> expected;  // nullopt: the caller's default
};

TEST_F(PersistentStoreTest, ReadsEveryStoredKindOfTimeAndFallsBackOnTheRest) {
    const auto epoch = Util::TimestampUtil::UnixEpochStart;
    // The top two bits are masked off before the ticks are used: 638686080000000000 - 2^63 + 2^62
    // gives -3972999938427387904, which must still read as the same day.
    const std::vector<StoredTimeRow> rows = {
        {"the written form, bit 62 set", "5250372098427387904", DECEMBER_FIRST},
        {"no kind bits", "638686080000000000", DECEMBER_FIRST},
        {"bit 63 set", "-8584685956854775808", DECEMBER_FIRST},
        {"both kind bits", "-3972999938427387904", DECEMBER_FIRST},
        {"the epoch", "5233041986427387904", epoch},
        {"empty", "", std::nullopt},
        {"not a number", "yesterday", std::nullopt},
        {"trailing text", "5250372098427387904x", std::nullopt},
        {"leading space", " 5250372098427387904", std::nullopt},
        {"beyond 64 bits", "99999999999999999999", std::nullopt},
        {"year 1 is before what the clock holds", "4611686018427387904", std::nullopt},
        {"year 9999 is after it", "7767064994427387903", std::nullopt},
        {"an integer under the text key", std::nullopt, std::nullopt},
    };
    // Seven hours off the expected dates, so a fallback cannot pass for a parsed value.
    const auto fallback = DECEMBER_FIRST + 7h;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.text) {
            Preferences().SetString(PersistentStore::SESSION_LAST_ACTIVITY_TIME, *row.text);
        } else {
            Preferences().SetInt(PersistentStore::SESSION_LAST_ACTIVITY_TIME, 7);
        }
        EXPECT_EQ(Store().LoadLastActivityTime(fallback), row.expected.value_or(fallback));
    }
    // The last row left an integer under the key; deleting it covers the absent key too.
    Preferences().DeleteKey(PersistentStore::SESSION_LAST_ACTIVITY_TIME);
    EXPECT_EQ(Store().LoadLastActivityTime(fallback), fallback);
}

// One more than the maximum would overflow a signed 32-bit integer, so the increment must return
// the maximum and leave it stored.
TEST_F(PersistentStoreTest, TheSessionCountStopsAtTheLargestValue) {
    Preferences().SetInt(PersistentStore::SESSION_COUNT, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Store().IncrementSessionCount(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Store().LoadSessionCount(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(PersistentStoreTest, ADefaultStoreFollowsTheProcessWideStore) {
    auto other = engine::platform::PreferenceStore::InMemory();
    const PersistentStore store;
    {
        // The store was built before either install, so it must look up the current one on each
        // call. The second install takes precedence over the first while both are in scope, and
        // the first must keep its own value.
        const engine::ServiceInstall first(Preferences());
        store.SaveClientId("first");
        const engine::ServiceInstall second(*other);
        store.SaveClientId("second");
    }

    EXPECT_EQ(Preferences().GetString(PersistentStore::CLIENT_ID), "first");
    EXPECT_EQ(other->GetString(PersistentStore::CLIENT_ID), "second");
}

}  // namespace
}  // namespace Nox::Data::testing
