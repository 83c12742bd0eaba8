// One table of short stories (start-up, adding, clearing, the hard limit, taking out, restarts)
// run against each of the four stores. After every story the store is made again on the same
// storage, which must hold exactly what the running store held: the stored copy never drifts
// from `entries`.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/buffer/BufferMemory.h"
#include "game/data/buffer/StoredFormats.h"
#include "tests/game/data/BufferTestSupport.h"

namespace Nox::Data::Buffer::testing {
namespace {

// One instruction of a story. The run loop reads just the field that its kind needs: Names for
// Add, Count for Clear and Seconds for Wait; the other kinds carry no data.
struct Step {
    enum class Kind { Add, Clear, TakeOut, TakeOutAndClear, Wait, Restart, Check };
    Kind What = Kind::Check;
    std::string Names{};  // Add: the names of the events to add, "A,B,C"
    std::int32_t Count = 0;
    double Seconds = 0.0;
};

// These small makers fill Step by position (What, Names, Count, Seconds), so changing the order of
// its fields means changing them too.
Step Add(std::string names) {
    return {Step::Kind::Add, std::move(names)};
}
Step Clear(std::int32_t count) {
    return {Step::Kind::Clear, {}, count};
}
Step TakeOut() {
    return {Step::Kind::TakeOut};
}
Step TakeOutAndClear() {
    return {Step::Kind::TakeOutAndClear};
}
Step Wait(double seconds) {
    // The empty name and the zero count only fill the places before Seconds.
    return {Step::Kind::Wait, {}, 0, seconds};
}
Step Restart() {
    return {Step::Kind::Restart};
}
// Records "<count> due" or "<count> idle".
Step Check() {
    return {Step::Kind::Check};
}

// What a story must leave behind. The whole struct is compared with the running store, and Held is
// compared once more with a store made afresh on the same storage.
struct Outcome {
    std::vector<std::string> Story;  // what Check and the take-outs recorded, in order
    std::string Held;                // GetAll(false) at the end
    bool ForceFlush = false;         // at the end, before that take-out
    // Counts events really removed, by Clear, by a clearing take-out or by the hard limit, since
    // the store was last made: Clear(7) of five gives 5, and a restart begins again at 0.
    std::int64_t RemovedFromFront = 0;
};

// A row gives only the limits it is about; the others keep the defaults of Limits, so a row that
// sets just LimitSeconds still has a count limit of 10.
struct StoryRow {
    std::string Name;
    Limits Settings;
    std::vector<Step> Steps;
    Outcome Expected;
    // For the store that keeps nothing across a restart, when that changes the outcome.
    std::optional<Outcome> ExpectedWithoutPersistence{};
};

// "from,from+1,...,to-1"
std::string Numbered(int from, int to) {
    // Stays empty when `from` is not below `to`.
    std::string names;
    for (int number = from; number < to; ++number) {
        if (number != from) {
            names += ',';
        }
        names += std::to_string(number);
    }
    return names;
}

// Cuts at every comma and keeps empty pieces, so "A,B" gives two names and "A," gives "A" and an
// empty name.
std::vector<std::string> Split(const std::string& names) {
    std::vector<std::string> split;
    std::string::size_type start = 0;
    // The start may equal the size, which is how the empty piece after a trailing comma is
    // reached. Empty text is ruled out here, so it gives no names instead of one empty name.
    while (start <= names.size() && !names.empty()) {
        const auto end = names.find(',', start);
        // For the last piece `end` is npos, and the huge length that results is cut by substr to
        // what is left of the text.
        split.push_back(names.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return split;
}

// The table is built on the first call and then shared by the runs for all four stores, so rows
// must hold nothing that depends on the kind, apart from the separate outcome without persistence.
const std::vector<StoryRow>& Stories() {
    // Worked example for the hard limit of 5 with 2 removed: A to E fill the store, F first drops
    // A and B and leaves 4, G makes 5, H drops C and D. That leaves E,F,G,H with 4 removed. For
    // the timer of 5 seconds, Clear(3) at second 4 starts it again, so second 8 is idle and second
    // 9 is due, while Clear(5) of five leaves it running and second 5 is due.
    static const std::vector<StoryRow> rows = {
        {"a new store is empty and not due", {}, {Check()}, {{"0 idle"}, "", false, 0}},
        {"adds keep their order", {}, {Add("A,B,C"), Check()}, {{"3 idle"}, "A,B,C", false, 0}},
        {"the tenth add makes a post due",
         {.LimitCount = 10},
         {Add("A,B,C,D,E,F,G,H,I"), Check(), Add("J"), Check()},
         {{"9 idle", "10 due"}, "A,B,C,D,E,F,G,H,I,J", false, 0}},
        {"limitSeconds after start-up make a post due, inclusive",
         {.LimitSeconds = 5},
         {Add("A"), Wait(4.5), Check(), Wait(0.5), Check()},
         {{"1 idle", "1 due"}, "A", false, 0}},
        {"the timer is due even with nothing held",
         {.LimitSeconds = 5},
         {Wait(5), Check()},
         {{"0 due"}, "", false, 0}},
        {"adding does not restart the timer",
         {.LimitSeconds = 5},
         {Wait(4), Add("A"), Wait(1), Check()},
         {{"1 due"}, "A", false, 0}},
        {"Clear(3) of five keeps the last two and restarts the timer",
         {.LimitSeconds = 5},
         {Add("A,B,C,D,E"), Wait(4), Clear(3), Wait(4), Check(), Wait(1), Check()},
         {{"2 idle", "2 due"}, "D,E", false, 3}},
        {"Clear(5) of five empties the store and leaves the timer running",
         {.LimitSeconds = 5},
         {Add("A,B,C,D,E"), Wait(4), Clear(5), Wait(1), Check()},
         {{"0 due"}, "", false, 5}},
        {"Clear(7) of five empties the store",
         {},
         {Add("A,B,C,D,E"), Clear(7), Check()},
         {{"0 idle"}, "", false, 5}},
        {"a negative Clear removes nothing", {}, {Add("A,B"), Clear(-2)}, {{}, "A,B", false, 0}},
        {"the hard limit drops the oldest before adding",
         {.HardLimit = 5, .HardLimitRemove = 2},
         {Add("A,B,C,D,E,F"), Check(), Add("G"), Check(), Add("H"), Check()},
         {{"4 idle", "5 idle", "4 idle"}, "E,F,G,H", false, 4}},
        {"1000 held and one more leaves 901",
         {.LimitCount = 2000, .HardLimit = 1000, .HardLimitRemove = 100},
         {Add(Numbered(0, 1000)), Check(), Add("new"), Check()},
         {{"1000 idle", "901 idle"}, Numbered(100, 1000) + ",new", false, 100}},
        {"GetAll(false) returns everything and keeps it",
         {},
         {Add("A,B,C"), TakeOut(), Check()},
         {{"took A,B,C", "3 idle"}, "A,B,C", false, 0}},
        {"GetAll(true) returns everything and empties the store",
         {},
         {Add("A,B,C"), TakeOutAndClear(), Check(), Add("D")},
         {{"took A,B,C", "0 idle"}, "D", false, 3}},
        {"a restart loads the held events and forces the first flush",
         {.LimitCount = 10},
         {Add("A,B"), Restart(), Check()},
         {{"2 due"}, "A,B", true, 0},
         Outcome{{"0 idle"}, "", false, 0}},
        {"the first take-out after a restart ends the forced flush",
         {.LimitCount = 10},
         {Add("A,B"), Restart(), TakeOut(), Check(), Add("C")},
         {{"took A,B", "2 idle"}, "A,B,C", false, 0},
         Outcome{{"took ", "0 idle"}, "C", false, 0}},
        {"a restart after removals loads only what was kept",
         {.HardLimit = 4, .HardLimitRemove = 3},
         {Add("A,B,C,D,E"), Clear(1), Add("F"), Restart()},
         {{}, "E,F", true, 0},
         Outcome{{}, "", false, 0}},
        {"a restart restarts the timer",
         {.LimitSeconds = 5},
         {Wait(4), Restart(), Wait(4), Check()},
         {{"0 idle"}, "", false, 0}},
    };
    return rows;
}

// GoogleTest makes a new fixture for each test and kind, so the harness is not shared between
// tests. Within the story test one harness serves all rows, which is why that test resets it for
// each row.
class BufferStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    BufferHarness harness;
};

// Plays each row in three stages: run the steps and record what they report, compare the end
// state, then make a second store on the same storage and compare what it loads.
TEST_P(BufferStoreTest, StoriesEndWithTheStoredCopyInStep) {
    const auto kind = GetParam();
    for (const auto& row : Stories()) {
        SCOPED_TRACE(row.Name);
        // FileOf gives an empty path for the stores without a file, where there is nothing to
        // remove. The stores of the previous row are already destroyed here, as they live inside
        // the loop body.
        std::filesystem::remove(harness.FileOf(kind));
        harness.Preferences().DeleteAll();
        harness.ClearLogs();
        // The clock goes back before the store is made, so that the flush timer starts from 0 in
        // every row.
        harness.Now = 0.0;

        auto buffer = harness.Make(kind, row.Settings);
        std::vector<std::string> story;
        for (const auto& step : row.Steps) {
            switch (step.What) {
                case Step::Kind::Add:
                    // Each name is an Add call of its own, so the hard limit can strike in the
                    // middle of one step, as with F in "A,B,C,D,E,F".
                    for (const auto& name : Split(step.Names)) {
                        EXPECT_TRUE(buffer->Add(MakeEvent(name)));
                    }
                    break;
                case Step::Kind::Clear:
                    // Clear must report success for odd counts as well: the rows pass -2, and 7
                    // with only five held.
                    EXPECT_TRUE(buffer->Clear(step.Count));
                    break;
                case Step::Kind::TakeOut:
                    // An empty store records "took " with nothing after it, which is what the
                    // memory store's outcome expects after a restart.
                    story.push_back("took " + Names(buffer->GetAll(false)));
                    break;
                case Step::Kind::TakeOutAndClear:
                    story.push_back("took " + Names(buffer->GetAll(true)));
                    break;
                case Step::Kind::Wait:
                    harness.Now += step.Seconds;
                    break;
                case Step::Kind::Restart:
                    // The old store must go first. A plain assignment would make the new store
                    // while the old one still had the same storage in use.
                    buffer.reset();
                    buffer = harness.Make(kind, row.Settings);
                    break;
                case Step::Kind::Check:
                    story.push_back(std::to_string(buffer->NumberOfEvents()) +
                                    (buffer->ShouldFlush() ? " due" : " idle"));
                    break;
            }
        }

        // The special outcome counts only for a store that does not persist. Rows without one
        // expect the same from all four stores.
        const auto& expected = !Persists(kind) && row.ExpectedWithoutPersistence
                                   ? *row.ExpectedWithoutPersistence
                                   : row.Expected;
        EXPECT_EQ(story, expected.Story);
        // Must come before the GetAll below, because a take-out ends the forced flush and this
        // would then read false.
        EXPECT_EQ(buffer->CheckForceFlush(), expected.ForceFlush);
        EXPECT_EQ(buffer->RemovedFromFront(), expected.RemovedFromFront);
        EXPECT_EQ(Names(buffer->GetAll(false)), expected.Held);
        // The file must exist even after a row that added nothing or emptied the store.
        if (!harness.FileOf(kind).empty()) {
            EXPECT_TRUE(std::filesystem::is_regular_file(harness.FileOf(kind)));
        }

        // Releases the storage before the second store opens it, for the same reason as in the
        // Restart step.
        buffer.reset();
        const auto reloaded = harness.Make(kind, row.Settings);
        // Compares with the expected text and not with the first store's answer, so both copies
        // are held to the same value. The memory store must come back empty.
        EXPECT_EQ(Names(reloaded->GetAll(false)), Persists(kind) ? expected.Held : "");
        // The log was cleared at the start of the row, so this covers the steps, the restarts and
        // the reload.
        EXPECT_EQ(harness.Errors(), std::vector<std::string>{});
    }
}

// The sender's side of an in-flight post: it takes out four events, three more arrive while the
// post is in flight and the hard limit drops two of the four it sent. On success it must remove
// only the two it sent that are still held.
TEST_P(BufferStoreTest, InFlightBatchRemovesOnlyWhatWasSent) {
    // With a limit of 5 and 2 removed at a time, four events sent and three more are just enough
    // to cut into the batch once.
    auto buffer = harness.Make(GetParam(), {.HardLimit = 5, .HardLimitRemove = 2});
    for (const auto* name : {"A", "B", "C", "D"}) {
        buffer->Add(MakeEvent(name));
    }
    // Marks the end of the batch while D is still the newest event. Taken after E arrived, the
    // mark would count E as sent.
    const auto batchEnd = buffer->BatchEnd();
    EXPECT_EQ(Names(buffer->GetAll(false)), "A,B,C,D");

    for (const auto* name : {"E", "F", "G"}) {
        buffer->Add(MakeEvent(name));
    }
    // E makes five, F drops A and B before it is added, and G makes five again.
    ASSERT_EQ(Names(buffer->GetAll(false)), "C,D,E,F,G");

    // Of the four sent, A and B are already gone, so only C and D are left to remove. Clearing the
    // original four would also lose E and F, which were not sent.
    const auto sent = buffer->BatchRemaining(batchEnd);
    EXPECT_EQ(sent, 2);
    buffer->Clear(sent);
    EXPECT_EQ(Names(buffer->GetAll(false)), "E,F,G");
    // E, F and G are still held but lie behind the mark, so nothing of the batch remains.
    EXPECT_EQ(buffer->BatchRemaining(batchEnd), 0);
}

// Compares the complete debug output of a store that starts on two saved events and then takes a
// third, so an extra, missing or reordered line fails too.
TEST_P(BufferStoreTest, StartUpAndHardLimitDebugLines) {
    const auto kind = GetParam();
    {
        // Fills the storage up to the limit without passing it: B arrives with one event held, so
        // nothing is dropped. The scope closes this store before the next one opens the same
        // storage.
        auto buffer = harness.Make(kind, {.HardLimit = 2, .HardLimitRemove = 1});
        buffer->Add(MakeEvent("A"));
        buffer->Add(MakeEvent("B"));
    }
    // Drops the lines of the filling store, so only those of the second store are compared.
    harness.ClearLogs();
    auto buffer = harness.Make(kind, {.HardLimit = 2, .HardLimitRemove = 1});
    buffer->Add(MakeEvent("C"));

    const auto binary = harness.FileOf(StoreKind::FileBinary).string();
    const auto text = harness.FileOf(StoreKind::FileText).string();
    std::vector<std::string> expected;
    switch (kind) {
        case StoreKind::FileBinary:
            expected = {"Initialising binary buffer with path: " + binary,
                        "Binary file buffer initialised with path: " + binary +
                            ", previous saved entries: 2"};
            break;
        case StoreKind::FileText:
            expected = {"Text file buffer initialised with path: " + text +
                        ", previous saved entries: 2"};
            break;
        case StoreKind::Prefs:
            expected = {
                "Prefs buffer initialised with key: NoxDataBuffer, previous saved entries: 2"};
            break;
        case StoreKind::Memory:
            expected = {"Memory buffer initialised."};
            break;
    }
    // Only a store that loaded A and B is full when C arrives. The memory store starts empty and
    // therefore prints no hard limit line.
    if (Persists(kind)) {
        expected.emplace_back(
            "The hard limit was hit, removing entries from the buffer. Current number of entries "
            "(before clearing): 2, Limit: 2, Clearing number of entries (oldest first): 1");
    }
    // This line follows the general one. It removes A and keeps B, and C is not yet counted.
    if (kind == StoreKind::Prefs) {
        expected.emplace_back(
            "Prefs buffer, removing entries from the StringBuilder: removed 1 and kept 1");
    }
    EXPECT_EQ(harness.DebugLines, expected);
}

// One held event must give exactly one line, carrying the same JSON text that ToJson gives for an
// equal event.
TEST_P(BufferStoreTest, TakeOutPrintsEachEventInDebug) {
    auto buffer = harness.Make(GetParam());
    buffer->Add(MakeEvent("A"));
    harness.ClearLogs();
    buffer->GetAll(false);
    EXPECT_EQ(harness.DebugLines,
              std::vector<std::string>{"Adding event string: " + ToJson(MakeEvent("A"))});
}

// The kind's name becomes the end of the test name, for which GoogleTest takes only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllStores, BufferStoreTest,
                         ::testing::Values(StoreKind::FileBinary, StoreKind::FileText,
                                           StoreKind::Prefs, StoreKind::Memory),
                         [](const auto& info) { return KindName(info.param); });

// Without a clock of its own a store reads the running engine's game time.
TEST(BufferClock, FlushTimerFollowsTheEngineByDefault) {
    // Makes the engine that Engine::Current() is expected to reach, so it must exist before the
    // store is made.
    BufferHarness harness;
    auto context = harness.Context();
    // Removes the hand-moved clock that the harness supplies, so changing Now would have no effect
    // here.
    context.GameTime = nullptr;
    BufferMemory buffer(10, 1, 1000, 100, context);
    EXPECT_FALSE(buffer.ShouldFlush());
    // Eight steps of 0.25 come to 2 seconds, past the limit of 1. Nothing is held, so the count
    // limit of 10 cannot be what makes the flush due.
    for (int frame = 0; frame < 8; ++frame) {
        engine::Engine::Current().Step(0.25);
    }
    EXPECT_TRUE(buffer.ShouldFlush());
}

}  // namespace
}  // namespace Nox::Data::Buffer::testing
