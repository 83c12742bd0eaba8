// How the preference store deals with files it cannot use and writes that fail.

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/PreferenceStore.h"
#include "tests/engine/platform/FaultyFileSystem.h"
#include "tests/engine/platform/PlatformFixture.h"
#include "tests/engine/platform/RawDatabase.h"

namespace engine::platform {
namespace {

using testing::DiskFullScope;
using testing::PlatformFixture;
using testing::RawDatabase;

// Reads in binary mode so the bytes can be compared exactly. A file that cannot be opened gives an
// empty string rather than an error.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so it is flushed and closed before the function returns and the file
// can be opened straight away. Failure to open or write goes unreported, and the parent folder has
// to exist already.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The seed is fixed and the generator's sequence is set by the C++ standard, so each run gets the
// same bytes. The cast keeps the low byte of each 32-bit number.
std::string Garbage(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

// Creates the database if the file is missing and closes it on return, so callers can read the
// finished bytes. A failed ASSERT here leaves only this helper; the calling test carries on.
void WriteWithSql(const std::filesystem::path& file, const std::string& sql) {
    RawDatabase raw(file);
    ASSERT_TRUE(raw.Execute(sql)) << raw.LastError();
}

// A sound store file whose later pages are then overwritten, its header left intact.
void WriteDamagedStore(const std::filesystem::path& file) {
    {
        // The keys are never saved explicitly: the store writes them when it is destroyed at the
        // end of this block, which must happen before the bytes are read back.
        auto store = PreferenceStore::OpenFile(file);
        for (int i = 0; i < 2000; ++i) {
            store->SetString("key " + std::to_string(i), std::string(40, 'v'));
        }
    }
    std::string bytes = ReadBytes(file);
    // More than 12288 bytes means that the loop below damages at least three places, at offsets
    // 4096, 8192 and 12288.
    ASSERT_GT(bytes.size(), 3u * 4096u);
    // Starting at 4096 keeps SQLite's file header, so the file still looks like a database and the
    // damage shows only when later pages are read. Each replacement is as long as what it
    // replaces, so later offsets do not shift.
    for (std::size_t i = 4096; i < bytes.size(); i += 4096) {
        bytes.replace(i, 64, std::string(64, '\xA5'));
    }
    WriteBytes(file, bytes);
}

using PreferenceStoreRecoveryTest = PlatformFixture;

// Each row makes a file that is unusable in a different way, from bytes that are no database to a
// valid database with the wrong tables. All must end alike: one error naming both paths, the
// original bytes under the new name, and a store that works.
TEST_F(PreferenceStoreRecoveryTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Row {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Row rows[] = {
        {"garbage bytes", [](const auto& file) { WriteBytes(file, Garbage(8192)); }},
        {"a text file", [](const auto& file) { WriteBytes(file, "volume=3\nname=Ada\n"); }},
        {"a table of the wrong shape",
         [](const auto& file) {
             WriteWithSql(file,
                          "CREATE TABLE preferences (name TEXT, amount INTEGER);"
                          "INSERT INTO preferences VALUES ('volume', 3)");
         }},
        {"a database of something else",
         [](const auto& file) { WriteWithSql(file, "CREATE TABLE scores (points INTEGER)"); }},
        {"damaged pages", WriteDamagedStore},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh folder for each row keeps the expected name at "broken-1"; a file set aside by
        // the row before would push the number up.
        std::filesystem::remove_all(folder / "case");
        std::filesystem::create_directories(folder / "case");
        const auto file = folder / "case" / "prefs.sqlite";
        row.make(file);
        // Has to be read before OpenFile, which moves the file away.
        const std::string original = ReadBytes(file);
        Log().Clear();

        auto store = PreferenceStore::OpenFile(file);
        // "volume" stands in the text file and in the misshapen table, and "key 1" in the damaged
        // store, so these checks show that nothing is salvaged from an unusable file.
        EXPECT_FALSE(store->HasKey("volume"));
        EXPECT_FALSE(store->HasKey("key 1"));
        const auto moved = folder / "case" / "prefs.sqlite.broken-1";
        ASSERT_EQ(Log().Count(LogLevel::Error), 1u);
        const std::string message = Log().Messages(LogLevel::Error).front();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(moved.string()), std::string::npos) << message;
        EXPECT_EQ(ReadBytes(moved), original) << "the unreadable file is kept as it was";
        // Opening only moves the old file away; a new one appears with the first save.
        EXPECT_FALSE(std::filesystem::exists(file));

        store->SetInt("volume", 4);
        EXPECT_TRUE(store->Save());
        store.reset();
        EXPECT_EQ(PreferenceStore::OpenFile(file)->GetInt("volume"), 4);
        // Still one error after reopening, so the replacement file was accepted as sound.
        EXPECT_EQ(Log().Count(LogLevel::Error), 1u);
        EXPECT_EQ(ReadBytes(moved), original);
    }
}

// In the second pass "broken-1" is already taken, so the store has to pick the next number instead
// of overwriting the earlier file.
TEST_F(PreferenceStoreRecoveryTest, EachUnreadableFileGetsANameOfItsOwn) {
    for (const char* expected : {"prefs.sqlite.broken-1", "prefs.sqlite.broken-2"}) {
        SCOPED_TRACE(expected);
        WriteBytes(StoreFile(), std::string("broken as ") + expected);
        // The returned store is a temporary that is gone at the end of this statement, so nothing
        // holds the file when the next pass writes it.
        PreferenceStore::OpenFile(StoreFile());
        EXPECT_EQ(ReadBytes(folder / expected), std::string("broken as ") + expected);
    }
}

TEST_F(PreferenceStoreRecoveryTest, AFailedSaveKeepsTheChangesForTheNextOne) {
    testing::FaultyFileSystem::Install();
    // Saves through the store's destructor, so it has to run before writing is broken.
    const auto writeFirstState = [](const std::filesystem::path& file) {
        auto store = PreferenceStore::OpenFile(file);
        store->SetInt("kept", 1);
        store->SetInt("replaced", 1);
        store->SetInt("removed", 1);
    };
    struct Row {
        const char* name;
        std::filesystem::path file;
        bool fileExists;
        // Makes writing fail until the returned function is called.
        std::function<std::function<void()>()> breakWriting;
    };
    const Row rows[] = {
        {"disk full", folder / "full" / "prefs.sqlite", true,
         [&] {
             writeFirstState(folder / "full" / "prefs.sqlite");
             // std::function needs a callable that can be copied, so the scope is held by a shared
             // pointer. Once this lambda returns, the repair function is the sole owner, and its
             // reset ends the disk-full state.
             auto scope = std::make_shared<DiskFullScope>();
             return [scope]() mutable { scope.reset(); };
         }},
        {"disk full before the file exists", folder / "new" / "prefs.sqlite", false,
         [] {
             auto scope = std::make_shared<DiskFullScope>();
             return [scope]() mutable { scope.reset(); };
         }},
        {"folder out of reach", folder / "blocked" / "prefs.sqlite", false,
         [this] {
             // A plain file at the folder's path keeps the folder from being created. After the
             // repair removes it, the next save has to create the folder itself.
             WriteBytes(folder / "blocked", "a file where the folder should be");
             return [this] { std::filesystem::remove(folder / "blocked"); };
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Log().Clear();
        // Writing is broken before the store is opened, so opening must also cope with it; in the
        // first row the existing file is still read.
        auto repair = row.breakWriting();
        auto store = PreferenceStore::OpenFile(row.file);
        store->SetInt("replaced", 2);
        store->SetString("added", "new");
        store->DeleteKey("removed");
        EXPECT_FALSE(store->Save());
        // The second failure must neither drop the pending changes nor log again.
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(store->HasUnsavedChanges());
        ASSERT_EQ(Log().Count(LogLevel::Error), 1u) << "one report for a run of failures";
        EXPECT_NE(Log().Messages(LogLevel::Error).front().find(row.file.string()),
                  std::string::npos);
        repair();

        EXPECT_TRUE(store->Save());
        EXPECT_FALSE(store->HasUnsavedChanges());
        store.reset();
        auto reopened = PreferenceStore::OpenFile(row.file);
        // "kept" is not touched after the first state, so it reads 1 only where that state had
        // been written and the retry left it alone. Without an earlier file the default -1 comes
        // back.
        EXPECT_EQ(reopened->GetInt("kept", -1), row.fileExists ? 1 : -1);
        EXPECT_EQ(reopened->GetInt("replaced"), 2);
        EXPECT_EQ(reopened->GetString("added"), "new");
        EXPECT_FALSE(reopened->HasKey("removed"));
        EXPECT_EQ(Log().Count(LogLevel::Error), 1u);
    }
}

TEST_F(PreferenceStoreRecoveryTest, ASaveThatRunsOutOfDiskPartWayLeavesTheFileAsItWas) {
    testing::FaultyFileSystem::Install();
    // A save writes about 80 pages of the log; the disk fills up before, early or late in it.
    for (const int allowedWrites : {0, 1, 5, 60}) {
        SCOPED_TRACE("writes before the disk is full: " + std::to_string(allowedWrites));
        std::filesystem::remove(StoreFile());
        auto store = PreferenceStore::OpenFile(StoreFile());
        for (int i = 0; i < 300; ++i) {
            store->SetString("key " + std::to_string(i), std::string(1000, 'a'));
        }
        ASSERT_TRUE(store->Save());
        for (int i = 0; i < 300; ++i) {
            store->SetString("key " + std::to_string(i), std::string(1000, 'b'));
        }
        {
            // The counter runs on across passes, so it is compared with its earlier value. The
            // rise proves that the save failed on a refused write and not for another reason.
            const int refusedBefore = testing::FaultyFileSystem::RefusedWrites();
            DiskFullScope diskFull(allowedWrites);
            EXPECT_FALSE(store->Save());
            EXPECT_GT(testing::FaultyFileSystem::RefusedWrites(), refusedBefore);
        }
        // The store is still alive and still holds the 'b' values. Its destructor would save them
        // now that the disk has room, so the file has to be examined before the pass ends.
        RawDatabase raw(StoreFile());
        EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
        // Every value must still be an old one: a single 'b' row that got through would bring the
        // count down to 299.
        EXPECT_EQ(raw.Text("SELECT count(*) FROM preferences WHERE value GLOB 'a*'"), "300");
    }
}

}  // namespace
}  // namespace engine::platform
