// What each persisting store makes of damaged storage at start-up: it reports what it cannot read,
// holds the rest, and leaves its storage so that later writes stay readable and in step.

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/buffer/BufferFile.h"
#include "game/data/buffer/BufferPrefs.h"
#include "game/data/buffer/StoredFormats.h"
#include "tests/game/data/BufferTestSupport.h"

namespace Nox::Data::Buffer::testing {
namespace {

constexpr std::string_view PARSE_ERROR = "Unable to parse line from buffer, exception: ";

std::string Record(const std::string& name) {
    std::string record;
    AppendBinaryRecord(MakeEvent(name), record);
    return record;
}

std::string Json(const std::string& name) {
    return ToJson(MakeEvent(name));
}

// After start-up: one more event, then a restart, which must read everything back. A bad record
// that the file stores keep until their next rewrite is reported again (`errorsAgain`).
void ExpectLaterAddsReadBack(BufferHarness& harness, StoreKind kind,
                             std::unique_ptr<BufferBase> buffer, const std::string& held,
                             std::size_t errorsAgain = 0) {
    harness.ClearLogs();
    EXPECT_TRUE(buffer->Add(MakeEvent("Z")));
    buffer.reset();
    const auto reloaded = harness.Make(kind);
    EXPECT_EQ(Names(reloaded->GetAll(false)), held.empty() ? "Z" : held + ",Z");
    EXPECT_EQ(harness.Errors().size(), errorsAgain);
}

struct BinaryRow {
    std::string Name;
    std::vector<std::string> Pieces;  // the file is these, in order
    std::string Held;
    std::size_t Errors = 0;
    std::size_t PiecesKept = 0;   // the file after start-up is the first this many pieces
    std::size_t ErrorsAgain = 0;  // reported again at the next start-up
};

TEST(BufferFileBinary, StartUpReadsCompleteRecordsAndCutsOffACutShortOne) {
    const auto c = Record("C");
    const std::vector<BinaryRow> rows = {
        {"two valid records", {Record("A"), Record("B")}, "A,B", 0, 2},
        {"the last record cut short",
         {Record("A"), Record("B"), c.substr(0, c.size() / 2)},
         "A,B",
         1,
         2},
        {"only the length of the last record", {Record("A"), c.substr(0, 1)}, "A", 1, 1},
        {"a length prefix cut short", {Record("A"), "\x80"}, "A", 1, 1},
        {"a complete record that is no event",
         {Record("A"), "\x03\xff\xff\xff", Record("B")},
         "A,B",
         1,
         3,
         1},
        {"an empty file", {}, "", 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        BufferHarness harness;
        const auto path = harness.FileOf(StoreKind::FileBinary);
        std::string content;
        std::string kept;
        for (std::size_t i = 0; i < row.Pieces.size(); ++i) {
            content += row.Pieces[i];
            if (i < row.PiecesKept) {
                kept += row.Pieces[i];
            }
        }
        harness.WriteFile(path, content);

        auto buffer = harness.Make(StoreKind::FileBinary);
        EXPECT_EQ(buffer->CheckForceFlush(), !row.Held.empty());
        EXPECT_EQ(Names(buffer->GetAll(false)), row.Held);
        const auto errors = harness.Errors();
        ASSERT_EQ(errors.size(), row.Errors);
        for (const auto& error : errors) {
            EXPECT_EQ(error.rfind(PARSE_ERROR, 0), 0U) << error;
        }
        EXPECT_EQ(harness.ReadFile(path), kept);
        ExpectLaterAddsReadBack(harness, StoreKind::FileBinary, std::move(buffer), row.Held,
                                row.ErrorsAgain);
    }
}

struct TextRow {
    std::string Name;
    std::string Content;
    std::string Held;
    std::vector<std::string> BadLines;  // each error ends with ", line: " and one of these
    std::string FileAfter;
    std::size_t ErrorsAgain = 0;  // complete bad lines stay until the file's next rewrite
};

TEST(BufferFileText, StartUpSkipsBadLinesAndEndsTheFileWithATerminator) {
    const auto a = Json("A");
    const auto b = Json("B");
    const std::vector<TextRow> rows = {
        {"a bad line in the middle",
         a + "\nnot json\n" + b + "\n",
         "A,B",
         {"not json"},
         a + "\nnot json\n" + b + "\n",
         1},
        {"an empty line", a + "\n\n" + b + "\n", "A,B", {""}, a + "\n\n" + b + "\n", 1},
        {"line ends with carriage returns",
         a + "\r\n" + b + "\r\n",
         "A,B",
         {},
         a + "\r\n" + b + "\r\n"},
        {"an unterminated last line that parses", a + "\n" + b, "A,B", {}, a + "\n" + b + "\n"},
        {"an unterminated last line cut short",
         a + "\n" + b.substr(0, 9),
         "A",
         {b.substr(0, 9)},
         a + "\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        BufferHarness harness;
        const auto path = harness.FileOf(StoreKind::FileText);
        harness.WriteFile(path, row.Content);

        auto buffer = harness.Make(StoreKind::FileText);
        EXPECT_EQ(Names(buffer->GetAll(false)), row.Held);
        const auto errors = harness.Errors();
        ASSERT_EQ(errors.size(), row.BadLines.size());
        for (std::size_t i = 0; i < errors.size(); ++i) {
            EXPECT_EQ(errors[i].rfind(PARSE_ERROR, 0), 0U) << errors[i];
            const auto ending = ", line: " + row.BadLines[i];
            EXPECT_TRUE(errors[i].ends_with(ending)) << errors[i];
        }
        EXPECT_EQ(harness.ReadFile(path), row.FileAfter);
        ExpectLaterAddsReadBack(harness, StoreKind::FileText, std::move(buffer), row.Held,
                                row.ErrorsAgain);
    }
}

struct PrefsRow {
    std::string Name;
    std::string Stored;
    std::string Held;
    std::vector<std::string> BadPieces;  // each error ends with ", line: " and one of these
    std::string StoredAfter;
};

TEST(BufferPrefs, StartUpDropsBadPiecesFromTheStoredText) {
    const auto a = Json("A");
    const auto b = Json("B");
    const std::vector<PrefsRow> rows = {
        {"a bad piece in the middle", a + "#!#garbage#!#" + b, "A,B", {"garbage"}, a + "#!#" + b},
        {"a single bad piece", "garbage", "", {"garbage"}, ""},
        {"an empty piece", a + "#!##!#" + b, "A,B", {""}, a + "#!#" + b},
        {"a trailing separator", a + "#!#", "A", {""}, a},
        {"white space around pieces",
         " " + a + "\n#!#\t" + b + " ",
         "A,B",
         {},
         " " + a + "\n#!#\t" + b + " "},
        {"no text at all", "", "", {}, ""},
        {"'#' as is in a value, as earlier builds wrote it",
         R"({"name":"a#b"}#!#{"name":"c#"})",
         "a#b,c#",
         {},
         R"({"name":"a#b"}#!#{"name":"c#"})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        BufferHarness harness;
        harness.Preferences().SetString(BufferPrefs::PREFS_KEY, row.Stored);

        auto buffer = harness.Make(StoreKind::Prefs);
        EXPECT_EQ(Names(buffer->GetAll(false)), row.Held);
        const auto errors = harness.Errors();
        ASSERT_EQ(errors.size(), row.BadPieces.size());
        for (std::size_t i = 0; i < errors.size(); ++i) {
            EXPECT_EQ(errors[i].rfind(PARSE_ERROR, 0), 0U) << errors[i];
            const auto ending = ", line: " + row.BadPieces[i];
            EXPECT_TRUE(errors[i].ends_with(ending)) << errors[i];
        }
        EXPECT_EQ(harness.Preferences().GetString(BufferPrefs::PREFS_KEY), row.StoredAfter);

        // The next event joins the kept text so that every piece stays separable.
        const auto z = Json("Z");
        const auto storedWithZ = row.StoredAfter.empty() ? z : row.StoredAfter + "#!#" + z;
        ExpectLaterAddsReadBack(harness, StoreKind::Prefs, std::move(buffer), row.Held);
        EXPECT_EQ(harness.Preferences().GetString(BufferPrefs::PREFS_KEY), storedWithZ);
    }
}

// Removing from the front takes the text of exactly those events, and the debug log says so.
TEST(BufferPrefs, ClearRemovesThePiecesOfTheOldestEvents) {
    BufferHarness harness;
    auto buffer = harness.Make(StoreKind::Prefs);
    for (const auto* name : {"A", "B", "C"}) {
        buffer->Add(MakeEvent(name));
    }
    const auto stored = [&] { return harness.Preferences().GetString(BufferPrefs::PREFS_KEY); };
    EXPECT_EQ(stored(), Json("A") + "#!#" + Json("B") + "#!#" + Json("C"));

    harness.ClearLogs();
    buffer->Clear(1);
    EXPECT_EQ(stored(), Json("B") + "#!#" + Json("C"));
    buffer->Clear(1);
    EXPECT_EQ(stored(), Json("C"));
    buffer->Clear(1);
    EXPECT_EQ(stored(), "");
    EXPECT_TRUE(harness.Preferences().HasKey(BufferPrefs::PREFS_KEY));
    EXPECT_EQ(harness.DebugLines,
              (std::vector<std::string>{
                  "Prefs buffer, removing entries from the StringBuilder: removed 1 and kept 2",
                  "Prefs buffer, removing entries from the StringBuilder: removed 1 and kept 1"}));
}

// '#' in an event's text is stored as \u0023, so an event whose name holds the separator never
// splits: it reads back whole after a restart and comes off as one piece.
TEST(BufferPrefs, AnEventHoldingTheSeparatorReadsBackWhole) {
    BufferHarness harness;
    const auto stored = [&] { return harness.Preferences().GetString(BufferPrefs::PREFS_KEY); };
    {
        auto buffer = harness.Make(StoreKind::Prefs);
        for (const auto* name : {"A", "x#!#y", "B#"}) {
            buffer->Add(MakeEvent(name));
        }
    }
    const auto x = Json("x#!#y");
    EXPECT_EQ(x.find('#'), std::string::npos) << x;
    EXPECT_NE(x.find(R"("name":"x\u0023!\u0023y")"), std::string::npos) << x;
    EXPECT_EQ(stored(), Json("A") + "#!#" + x + "#!#" + Json("B#"));

    auto buffer = harness.Make(StoreKind::Prefs);
    EXPECT_EQ(Names(buffer->GetAll(false)), "A,x#!#y,B#");
    EXPECT_EQ(harness.Errors(), std::vector<std::string>{});
    buffer->Clear(1);
    EXPECT_EQ(stored(), x + "#!#" + Json("B#"));
    buffer->Clear(1);
    EXPECT_EQ(stored(), Json("B#"));
    EXPECT_EQ(Names(harness.Make(StoreKind::Prefs)->GetAll(false)), "B#");
}

// What a file store finds in its file's place, and how much of it start-up reads: only a regular
// file, opened without waiting, and no more than the hard limit's worth of events or
// MAX_START_UP_BYTES. What it does not read is reported and stays until the store's next write,
// which rewrites the file with exactly the held events.
class BufferFileStartUp : public ::testing::TestWithParam<StoreKind> {
protected:
    // One event in the kind's stored form.
    std::string Stored(const std::string& name) const {
        return GetParam() == StoreKind::FileBinary ? Record(name) : Json(name) + "\n";
    }
    std::string StoredAll(const std::vector<std::string>& names) const {
        std::string stored;
        for (const auto& name : names) {
            stored += Stored(name);
        }
        return stored;
    }
    std::filesystem::path Path() const { return harness.FileOf(GetParam()); }

    // The names of 70 events of 64 KiB each: more than the byte cap holds.
    static std::vector<std::string> BigNames() {
        const std::string big(std::size_t{64} * 1024, 'x');
        std::vector<std::string> names;
        for (int i = 0; i < 70; ++i) {
            names.push_back(std::to_string(i) + big);
        }
        return names;
    }
    // The first of `names` whose stored forms fit in the byte cap together.
    std::vector<std::string> FitInTheCap(const std::vector<std::string>& names) const {
        std::vector<std::string> fit;
        std::size_t size = 0;
        for (const auto& name : names) {
            size += Stored(name).size();
            if (size > BufferFile::MAX_START_UP_BYTES) {
                break;
            }
            fit.push_back(name);
        }
        return fit;
    }

    BufferHarness harness;
};

std::vector<std::string> Letters(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        names.emplace_back(1, static_cast<char>('A' + i));
    }
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& name : names) {
        joined += joined.empty() ? name : "," + name;
    }
    return joined;
}

TEST_P(BufferFileStartUp, SomethingOtherThanARegularFileIsNotReadAndGivesWayToTheNextWrite) {
    struct Row {
        std::string Name;
        std::function<void(const std::filesystem::path&)> Place;
    };
    const std::vector<Row> rows = {
        // Opening a FIFO that no one writes to waits forever unless it is opened without waiting.
        {"a FIFO", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        // Reading a device like this one never ends.
        {"a link to /dev/full",
         [](const auto& path) { std::filesystem::create_symlink("/dev/full", path); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        std::filesystem::remove(Path());
        harness.ClearLogs();
        row.Place(Path());

        auto buffer = harness.Make(GetParam());
        EXPECT_EQ(buffer->NumberOfEvents(), 0);
        EXPECT_FALSE(buffer->CheckForceFlush());
        const auto errors = harness.Errors();
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_NE(errors[0].find(Path().string() + ": not a regular file"), std::string::npos)
            << errors[0];

        // The first write puts a regular file in its place, holding what the store holds.
        EXPECT_TRUE(buffer->Add(MakeEvent("A")));
        EXPECT_TRUE(buffer->Add(MakeEvent("B")));
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(Path())));
        EXPECT_EQ(harness.ReadFile(Path()), StoredAll({"A", "B"}));
        buffer.reset();
        EXPECT_EQ(Names(harness.Make(GetParam())->GetAll(false)), "A,B");
        EXPECT_EQ(harness.Errors().size(), 1U);
    }
}

TEST_P(BufferFileStartUp, ReadsNoMoreThanTheHardLimitOrTheByteCap) {
    const auto bigNames = BigNames();
    const auto firstBig = FitInTheCap(bigNames);
    ASSERT_GT(firstBig.size(), 10U);
    ASSERT_LT(firstBig.size(), bigNames.size());

    struct Row {
        std::string Name;
        std::int32_t HardLimit;
        std::vector<std::string> InFile;
        std::vector<std::string> Held;
    };
    const std::vector<Row> rows = {
        {"as many events as the hard limit", 5, Letters(5), Letters(5)},
        {"more events than the hard limit", 5, Letters(8), Letters(5)},
        {"more bytes than the cap", 1000, bigNames, firstBig},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        harness.ClearLogs();
        const auto content = StoredAll(row.InFile);
        harness.WriteFile(Path(), content);
        const Limits limits{.HardLimit = row.HardLimit, .HardLimitRemove = 1};

        auto buffer = harness.Make(GetParam(), limits);
        const auto held = buffer->GetAll(false);
        ASSERT_EQ(held.events_size(), static_cast<int>(row.Held.size()));
        EXPECT_EQ(Names(held), Joined(row.Held));
        const bool restUnread = row.Held.size() < row.InFile.size();
        const auto errors = harness.Errors();
        ASSERT_EQ(errors.size(), restUnread ? 1U : 0U);
        if (restUnread) {
            EXPECT_NE(errors[0].find(Path().string()), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find("is not read"), std::string::npos) << errors[0];
        }
        // Nothing is cut or dropped before the store writes.
        EXPECT_EQ(harness.ReadFile(Path()), content);

        // The next write leaves exactly the held events and the new one.
        harness.ClearLogs();
        EXPECT_TRUE(buffer->Clear(1));
        EXPECT_TRUE(buffer->Add(MakeEvent("Z")));
        auto expected = std::vector<std::string>(row.Held.begin() + 1, row.Held.end());
        expected.emplace_back("Z");
        EXPECT_EQ(harness.ReadFile(Path()), StoredAll(expected));
        buffer.reset();
        EXPECT_EQ(Names(harness.Make(GetParam(), limits)->GetAll(false)), Joined(expected));
        EXPECT_EQ(harness.Errors(), std::vector<std::string>{});
    }
}

// When the first write after a capped start-up is an append, it rewrites the file too, so the
// new event is not left behind the unread rest, where the next start-up would not reach it.
TEST_P(BufferFileStartUp, TheFirstAppendAfterACappedStartUpRewritesTheFile) {
    const auto bigNames = BigNames();
    harness.WriteFile(Path(), StoredAll(bigNames));
    auto buffer = harness.Make(GetParam());
    auto held = FitInTheCap(bigNames);
    ASSERT_EQ(buffer->NumberOfEvents(), static_cast<int>(held.size()));

    harness.ClearLogs();
    EXPECT_TRUE(buffer->Add(MakeEvent("Z")));
    EXPECT_TRUE(buffer->Add(MakeEvent("Y")));
    held.insert(held.end(), {"Z", "Y"});
    EXPECT_EQ(harness.ReadFile(Path()), StoredAll(held));
    ASSERT_EQ(FitInTheCap(held), held);
    buffer.reset();
    EXPECT_EQ(Names(harness.Make(GetParam())->GetAll(false)), Joined(held));
    EXPECT_EQ(harness.Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(FileStores, BufferFileStartUp,
                         ::testing::Values(StoreKind::FileBinary, StoreKind::FileText),
                         [](const auto& info) { return KindName(info.param); });

// Stored JSON that nests deeper than any event does is refused before the parser sees it, in
// both stores that keep JSON: reported like any unreadable entry, its neighbours held.
class BufferJsonDepth : public ::testing::TestWithParam<StoreKind> {
protected:
    // Stores the texts as the kind's stored form: one line each, or pieces joined by "#!#".
    void Store(const std::vector<std::string>& texts) {
        std::string joined;
        for (const auto& text : texts) {
            if (GetParam() == StoreKind::Prefs) {
                joined += joined.empty() ? text : "#!#" + text;
            } else {
                joined += text + "\n";
            }
        }
        if (GetParam() == StoreKind::Prefs) {
            harness.Preferences().SetString(BufferPrefs::PREFS_KEY, joined);
        } else {
            harness.WriteFile(harness.FileOf(GetParam()), joined);
        }
    }

    BufferHarness harness;
};

std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST_P(BufferJsonDepth, NestingPastTheLimitIsUnreadableAndItsNeighboursRead) {
    struct Row {
        std::string Name;
        std::string Middle;
        std::string Held;
        bool TooDeep;
    };
    const std::vector<Row> rows = {
        {"just past the limit", R"({"eventValues":)" + Nested(257) + "}", "A,B", true},
        {"far past the limit", Nested(200'000), "A,B", true},
        {"brackets inside a string do not nest", R"({"name":")" + std::string(1000, '[') + R"("})",
         "A," + std::string(1000, '[') + ",B", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        harness.ClearLogs();
        Store({Json("A"), row.Middle, Json("B")});

        auto buffer = harness.Make(GetParam());
        EXPECT_EQ(Names(buffer->GetAll(false)), row.Held);
        const auto errors = harness.Errors();
        ASSERT_EQ(errors.size(), row.TooDeep ? 1U : 0U);
        if (row.TooDeep) {
            EXPECT_EQ(
                errors[0].rfind(std::string(PARSE_ERROR) + "the JSON nests deeper than 256", 0), 0U)
                << errors[0].substr(0, 200);
        }
        EXPECT_TRUE(buffer->Add(MakeEvent("Z")));
        buffer.reset();
        EXPECT_EQ(Names(harness.Make(GetParam())->GetAll(false)), row.Held + ",Z");
    }
}

INSTANTIATE_TEST_SUITE_P(JsonStores, BufferJsonDepth,
                         ::testing::Values(StoreKind::FileText, StoreKind::Prefs),
                         [](const auto& info) { return KindName(info.param); });

// A write that fails leaves the events and the file as they were, and says why.
class BufferFileWriteFailure : public ::testing::TestWithParam<StoreKind> {
protected:
    BufferHarness harness;
};

TEST_P(BufferFileWriteFailure, AppendThatCannotBeWrittenHoldsNothingNew) {
    auto buffer = harness.Make(GetParam());
    buffer->Add(MakeEvent("A"));
    const auto path = harness.FileOf(GetParam());
    std::filesystem::rename(path, harness.Folder() / "aside");
    std::filesystem::create_directory(path);

    EXPECT_FALSE(buffer->Add(MakeEvent("B")));
    EXPECT_EQ(buffer->NumberOfEvents(), 1);
    ASSERT_EQ(harness.Errors().size(), 1U);
    EXPECT_NE(harness.Errors()[0].find(path.string()), std::string::npos) << harness.Errors()[0];

    std::filesystem::remove(path);
    std::filesystem::rename(harness.Folder() / "aside", path);
    EXPECT_TRUE(buffer->Add(MakeEvent("C")));
    EXPECT_EQ(Names(buffer->GetAll(false)), "A,C");
    EXPECT_EQ(Names(harness.Make(GetParam())->GetAll(false)), "A,C");
}

TEST_P(BufferFileWriteFailure, RewriteThatCannotBeWrittenKeepsEverything) {
    auto buffer = harness.Make(GetParam());
    for (const auto* name : {"A", "B", "C"}) {
        buffer->Add(MakeEvent(name));
    }
    const auto path = harness.FileOf(GetParam());
    const auto before = harness.ReadFile(path);
    // The new content is written beside the file first; a folder in its place stops that.
    auto temporary = path;
    temporary += ".tmp";
    std::filesystem::create_directory(temporary);

    EXPECT_FALSE(buffer->Clear(1));
    EXPECT_FALSE(buffer->ClearAll());
    EXPECT_EQ(Names(buffer->GetAll(true)), "A,B,C");
    EXPECT_EQ(Names(buffer->GetAll(false)), "A,B,C");
    EXPECT_EQ(buffer->RemovedFromFront(), 0);
    EXPECT_EQ(harness.ReadFile(path), before);
    EXPECT_EQ(harness.Errors().size(), 3U);

    std::filesystem::remove(temporary);
    EXPECT_TRUE(buffer->Clear(1));
    EXPECT_EQ(Names(harness.Make(GetParam())->GetAll(false)), "B,C");
}

INSTANTIATE_TEST_SUITE_P(FileStores, BufferFileWriteFailure,
                         ::testing::Values(StoreKind::FileBinary, StoreKind::FileText),
                         [](const auto& info) { return KindName(info.param); });

}  // namespace
}  // namespace Nox::Data::Buffer::testing
