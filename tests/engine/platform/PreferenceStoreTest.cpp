/*
 * Checks what a preference store promises while its file is usable: typed values, prefix listing,
 * minimal saves, the moments it flushes, and its role as the installed service. Changes collect in
 * memory and reach the SQLite file through Save, an engine event or the store's destruction, so
 * the tests close or reopen stores to see what was really written. Where the store's own view is
 * not enough, a second raw connection reads or alters the rows. The log is part of the result:
 * normal use must leave it empty, and odd rows must produce warnings but no errors.
 */
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/engine/platform/PlatformFixture.h"
#include "tests/engine/platform/RawDatabase.h"

namespace engine::platform {
namespace {

using testing::PlatformFixture;
using testing::RawDatabase;

class PreferenceStoreTest : public PlatformFixture {};

// Each row's action runs on a store with a file and on one in memory. The same check is made
// before saving, after reopening and in memory, so all three must agree.
TEST_F(PreferenceStoreTest, AKeyHoldsOneValueOfOneKindBeforeAndAfterReopening) {
    // The explicit length 3 keeps the nul; built from the bare literal, the string would end after
    // "a". The rest adds UTF-8 sequences of two and three bytes.
    const std::string oddText = std::string("a\0b", 3) + " \xC3\xB6 \xE2\x9C\x93";
    struct Row {
        const char* name;
        std::string key;
        std::function<void(PreferenceStore&)> act;
        bool has;
        std::string text;  // GetString(key, "none")
        int number;        // GetInt(key, -7)
    };
    // Captures by value because the returned function runs long after these parameters are gone.
    const auto setText = [](std::string key, std::string value) {
        return [=](PreferenceStore& store) { store.SetString(key, value); };
    };
    const Row rows[] = {
        {"missing key gives the defaults", "k", [](PreferenceStore&) {}, false, "none", -7},
        {"text", "k", setText("k", "hello"), true, "hello", -7},
        {"integer", "k", [](PreferenceStore& s) { s.SetInt("k", 42); }, true, "none", 42},
        {"integer replaces text", "k",
         [](PreferenceStore& s) {
             s.SetString("k", "hello");
             s.SetInt("k", 5);
         },
         true, "none", 5},
        {"text that looks like a number stays text", "k",
         [](PreferenceStore& s) {
             // The later kind wins: after the text "5" is set, GetInt must give its default -7 and
             // neither the old integer 5 nor a number parsed from the text.
             s.SetInt("k", 5);
             s.SetString("k", "5");
         },
         true, "5", -7},
        {"empty text is a value", "k", setText("k", ""), true, "", -7},
        {"text with a nul and non-ASCII", "k", setText("k", oddText), true, oddText, -7},
        {"smallest integer", "k", [](PreferenceStore& s) { s.SetInt("k", INT_MIN); }, true, "none",
         INT_MIN},
        {"largest integer", "k", [](PreferenceStore& s) { s.SetInt("k", INT_MAX); }, true, "none",
         INT_MAX},
        {"key with spaces", "User 0a1b", setText("User 0a1b", "{}"), true, "{}", -7},
        {"empty key", "", [](PreferenceStore& s) { s.SetInt("", 3); }, true, "none", 3},
        {"deleted key", "k",
         [](PreferenceStore& s) {
             s.SetInt("k", 1);
             s.SetString("other", "x");
             // Saving first means that the deletion has to remove a row already in the file, not
             // just drop a pending change.
             s.Save();
             s.DeleteKey("k");
         },
         false, "none", -7},
        {"delete all", "k",
         [](PreferenceStore& s) {
             s.SetInt("k", 1);
             s.SetString("other", "x");
             s.Save();
             s.DeleteAll();
         },
         false, "none", -7},
        {"set after delete all", "k",
         [](PreferenceStore& s) {
             s.SetInt("k", 1);
             s.Save();
             s.DeleteAll();
             // Order matters within one save: the wipe has to be applied before this value, or the
             // 3 would be lost with the old 1.
             s.SetInt("k", 3);
         },
         true, "none", 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this, a key left by the row before could satisfy or spoil the next row's checks.
        std::filesystem::remove(StoreFile());
        // The defaults "none" and -7 are values that no row stores, so getting one back means that
        // the key is missing or holds the other kind.
        const auto check = [&](const PreferenceStore& store) {
            EXPECT_EQ(store.HasKey(row.key), row.has);
            EXPECT_EQ(store.GetString(row.key, "none"), row.text);
            EXPECT_EQ(store.GetInt(row.key, -7), row.number);
        };
        {
            auto store = PreferenceStore::OpenFile(StoreFile());
            row.act(*store);
            check(*store);
            EXPECT_TRUE(store->Save());
            EXPECT_FALSE(store->HasUnsavedChanges());
        }
        // The first store was destroyed with its block, so this one can only know what was written
        // to the file.
        check(*PreferenceStore::OpenFile(StoreFile()));
        auto inMemory = PreferenceStore::InMemory();
        row.act(*inMemory);
        check(*inMemory);
    }
    EXPECT_EQ(Log().Entries().size(), 0u);
}

// The prefix ends in a space, so "User " itself matches while "UserList" and "Use" do not. "User
// a" holds an integer, which shows that the kind of value plays no part.
TEST_F(PreferenceStoreTest, KeysStartingWithAPrefixComeInByteOrderDeletedOnesLeftOut) {
    const auto fill = [](PreferenceStore& store) {
        store.SetString("User b", "{}");
        store.SetInt("User a", 1);
        store.SetString("UserList", "a b");
        store.SetString("User c", "{}");
        store.SetString("Use", "");
        store.SetString("User ", "");
    };
    const std::vector<std::string> expected{"User ", "User a", "User b"};
    {
        auto store = PreferenceStore::OpenFile(StoreFile());
        fill(*store);
        store->Save();
        // Deleted after the save and queried before the next one: the row is still in the file,
        // yet the listing must leave it out. The deletion is written when the store is destroyed.
        store->DeleteKey("User c");
        EXPECT_EQ(store->KeysStartingWith("User "), expected);
    }
    auto reopened = PreferenceStore::OpenFile(StoreFile());
    EXPECT_EQ(reopened->KeysStartingWith("User "), expected);
    EXPECT_EQ(reopened->KeysStartingWith("Nobody"), std::vector<std::string>{});
    reopened->DeleteAll();
    // An empty prefix matches every key, so this shows that DeleteAll takes effect before any
    // save.
    EXPECT_EQ(reopened->KeysStartingWith(""), std::vector<std::string>{});
}

TEST_F(PreferenceStoreTest, SavingWritesOnlyTheKeysThatChanged) {
    auto store = PreferenceStore::OpenFile(StoreFile());
    store->SetInt("changed", 1);
    store->SetInt("untouched", 2);
    store->SetInt("deleted", 3);
    store->SetString("text", "same");
    ASSERT_TRUE(store->Save());
    // Someone else rewrites two rows behind the store's back; a save that rewrote everything
    // would put them back.
    {
        RawDatabase raw(StoreFile());
        ASSERT_TRUE(raw.Execute("UPDATE preferences SET value = 'outside' WHERE key != 'changed'"))
            << raw.LastError();
    }
    // The same value again is no change.
    store->SetInt("untouched", 2);
    store->SetString("text", "same");
    store->DeleteKey("never there");
    // Neither setting an equal value nor deleting an absent key counts as a change. The store
    // compares with the values it knows, not with the rows altered behind its back.
    EXPECT_FALSE(store->HasUnsavedChanges());
    store->SetInt("changed", 10);
    store->DeleteKey("deleted");
    ASSERT_TRUE(store->Save());

    RawDatabase raw(StoreFile());
    EXPECT_EQ(raw.Text("SELECT value FROM preferences WHERE key = 'changed'"), "10");
    // The outside edit survives because this key was not part of the save; "deleted" was altered
    // too, but its pending deletion still removes the row.
    EXPECT_EQ(raw.Text("SELECT value FROM preferences WHERE key = 'untouched'"), "outside");
    EXPECT_EQ(raw.Text("SELECT count(*) FROM preferences WHERE key = 'deleted'"), "0");
    // SQLite records WAL mode in the database file, so this separate connection sees the mode the
    // store chose.
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
}

TEST_F(PreferenceStoreTest, FlushesAtTheEndOfChangingFramesAndOnPauseAndQuit) {
    auto store = PreferenceStore::OpenInFolder(DataFolder(folder / "data"));
    // A copy of the path, since saved() still needs it after the store is destroyed.
    const auto file = store->FilePath();
    store->AttachTo(GetEngine());
    // Opens a second store on the file, so it sees what is on disk and not the first store's
    // pending values.
    const auto saved = [&](const char* key) {
        return PreferenceStore::OpenFile(file)->HasKey(key);
    };

    Step();
    EXPECT_FALSE(std::filesystem::exists(file)) << "a frame without changes writes nothing";

    store->SetInt("frame", 1);
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before the frame ends";
    Step();
    EXPECT_TRUE(saved("frame"));

    store->SetInt("resume", 1);
    // The argument tells pausing (true) from resuming (false). The "resume" key therefore stays
    // pending until the real pause below, which saves both keys.
    GetEngine().NotifyPause(false);
    EXPECT_FALSE(saved("resume")) << "coming back from the background does not save";
    store->SetInt("pause", 1);
    GetEngine().NotifyPause(true);
    EXPECT_TRUE(saved("resume"));
    EXPECT_TRUE(saved("pause"));

    store->SetInt("quit", 1);
    GetEngine().NotifyQuit();
    EXPECT_TRUE(saved("quit"));

    store->Detach();
    store->SetInt("detached", 1);
    // Once detached, the store no longer hears about frames, so the change stays pending until the
    // reset below.
    Step();
    EXPECT_FALSE(saved("detached"));
    EXPECT_TRUE(store->HasUnsavedChanges());
    store.reset();
    EXPECT_TRUE(saved("detached")) << "a store saves what is pending when it is destroyed";
    EXPECT_EQ(Log().Entries().size(), 0u);
}

TEST_F(PreferenceStoreTest, RowsOfAnotherKindAreSkippedWithAWarning) {
    // The temporary store is destroyed at the end of this statement, which saves the key and
    // creates the table that the raw INSERT needs.
    PreferenceStore::OpenFile(StoreFile())->SetString("kept", "yes");
    {
        RawDatabase raw(StoreFile());
        ASSERT_TRUE(
            raw.Execute("INSERT INTO preferences VALUES ('real', 1.5), ('blob', x'00'), "
                        "('huge', 1099511627776)"))
            << raw.LastError();
    }
    // The rows hold a real number, a blob, and 2^40, an integer too large for a 32-bit int. Each
    // is skipped with a warning that names its key, while the good row still loads.
    auto store = PreferenceStore::OpenFile(StoreFile());
    EXPECT_EQ(store->GetString("kept"), "yes");
    for (const char* key : {"real", "blob", "huge"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store->HasKey(key));
        EXPECT_TRUE(Log().Contains(LogLevel::Warning, std::string("key '") + key + "'"));
    }
    EXPECT_EQ(Log().Count(LogLevel::Error), 0u);
    EXPECT_TRUE(std::filesystem::exists(StoreFile())) << "the file is not set aside";
}

TEST_F(PreferenceStoreTest, CurrentIsTheInstalledStoreUntilItGoes) {
    auto store = PreferenceStore::InMemory();
    // The optional lets the test end the installation at a chosen moment, here after the store
    // itself is gone.
    std::optional<ServiceInstall<PreferenceStore>> installed(std::in_place, *store);
    EXPECT_EQ(&PreferenceStore::Current(), store.get());
    store.reset();
    EXPECT_FALSE(PreferenceStore::HasCurrent()) << "a destroyed store uninstalls itself";
    // Runs when the store no longer exists, so ending the installation late has to be harmless.
    installed.reset();
}

// Asking with none installed is a programming error; a build without assertions answers with a
// store in memory, which is never made current, and says so once.
TEST_F(PreferenceStoreTest, StandInKeepsValuesInMemoryAndIsNeverInstalled) {
    ASSERT_FALSE(PreferenceStore::HasCurrent());
    // With assertions on, the block runs in a child process that must die with the message below.
    // With NDEBUG it runs in place, and only then do the expectations inside it count.
    EXPECT_DEBUG_DEATH(
        {
            PreferenceStore& standIn = PreferenceStore::Current();
            EXPECT_TRUE(standIn.FilePath().empty()) << "the stand-in keeps its values in memory";
            standIn.SetInt("k", 1);
            EXPECT_TRUE(standIn.Save());
            EXPECT_FALSE(PreferenceStore::HasCurrent());
            EXPECT_EQ(&PreferenceStore::Current(), &standIn);
            EXPECT_EQ(Log().Count(LogLevel::Error), 1u) << "the error comes once";
        },
        "no service installed");
}

}  // namespace
}  // namespace engine::platform
