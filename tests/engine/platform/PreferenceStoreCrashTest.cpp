// A process killed while it saves leaves the preference file with one whole saved state.
//
// A child process saves batch after batch; every batch rewrites hundreds of keys so that each
// key tells which batch wrote it, changes some keys' kind and deletes others. The parent kills
// the child with SIGKILL at a different moment each round, then reopens the file: it must pass
// SQLite's integrity check and hold exactly the state of one batch, the last one the child
// reported saved or the one after it (saved, but killed before it could tell).

#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/testing/TempFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/engine/platform/RawDatabase.h"

namespace engine::platform {
namespace {

constexpr int KEYS = 400;
constexpr int OPTIONAL_KEYS = 50;
constexpr int ROUNDS = 60;

std::string Key(int index) {
    return "key " + std::to_string(index);
}
std::string OptionalKey(int index) {
    return "optional " + std::to_string(index);
}

// Batch b: "batch" = b; every key holds b, as text when (key + b) is divisible by 3 and as an
// integer otherwise; the first b % OPTIONAL_KEYS optional keys exist and hold b as text.
void ApplyBatch(PreferenceStore& store, int batch) {
    store.SetInt("batch", batch);
    for (int i = 0; i < KEYS; ++i) {
        if ((i + batch) % 3 == 0) {
            store.SetString(Key(i), std::to_string(batch));
        } else {
            store.SetInt(Key(i), batch);
        }
    }
    for (int i = 0; i < OPTIONAL_KEYS; ++i) {
        if (i < batch % OPTIONAL_KEYS) {
            store.SetString(OptionalKey(i), std::to_string(batch));
        } else {
            store.DeleteKey(OptionalKey(i));
        }
    }
}

// Empty when the store holds exactly the state of `batch`; otherwise the first difference.
std::string DifferenceFromBatch(const PreferenceStore& store, int batch) {
    const std::string text = std::to_string(batch);
    for (int i = 0; i < KEYS; ++i) {
        const bool asText = (i + batch) % 3 == 0;
        const bool matches =
            asText ? store.GetString(Key(i), "-") == text && store.GetInt(Key(i), -1) == -1
                   : store.GetInt(Key(i), -1) == batch;
        if (!matches) {
            return Key(i) + " holds '" + store.GetString(Key(i), "-") + "' / " +
                   std::to_string(store.GetInt(Key(i), -1));
        }
    }
    for (int i = 0; i < OPTIONAL_KEYS; ++i) {
        const bool expected = i < batch % OPTIONAL_KEYS;
        if (store.HasKey(OptionalKey(i)) != expected ||
            (expected && store.GetString(OptionalKey(i)) != text)) {
            return OptionalKey(i) + " is wrong";
        }
    }
    return {};
}

// The child: continues from the batch in the file and saves until it is killed, writing the
// number of every batch it saved to `report`.
[[noreturn]] void SaveUntilKilled(const std::filesystem::path& file, int report) {
    auto store = PreferenceStore::OpenFile(file);
    for (int batch = store->GetInt("batch") + 1;; ++batch) {
        ApplyBatch(*store, batch);
        if (!store->Save()) {
            _exit(3);
        }
        if (write(report, &batch, sizeof batch) != static_cast<ssize_t>(sizeof batch)) {
            _exit(4);
        }
    }
}

TEST(PreferenceStoreCrash, AKilledSaveLeavesTheOldOrTheNewStateNeverAMix) {
    const engine::testing::TempFolder folder("pim-platform");
    const auto file = folder / "prefs.sqlite";
    int lastReported = 0;
    int newerThanReported = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            SaveUntilKilled(file, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        // Wait for the first save of the round, then let the child run on for a varying while
        // (0 to about 5 ms) so that the kill lands at a different point of a save each time.
        int batch = 0;
        ASSERT_EQ(read(pipeEnds[0], &batch, sizeof batch), static_cast<ssize_t>(sizeof batch));
        lastReported = batch;
        usleep(static_cast<useconds_t>((round * 1777) % 5000));
        kill(child, SIGKILL);
        while (read(pipeEnds[0], &batch, sizeof batch) == static_cast<ssize_t>(sizeof batch)) {
            lastReported = batch;
        }
        close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own with " << status;

        {
            testing::RawDatabase raw(file);
            ASSERT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
        }
        const auto store = PreferenceStore::OpenFile(file);
        const int found = store->GetInt("batch");
        ASSERT_TRUE(found == lastReported || found == lastReported + 1)
            << "the file holds batch " << found << ", the child last reported " << lastReported;
        ASSERT_EQ(DifferenceFromBatch(*store, found), "");
        newerThanReported += found == lastReported + 1 ? 1 : 0;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.sqlite.broken-1"));
    RecordProperty("KilledAfterCommitBeforeReport", newerThanReported);
}

}  // namespace
}  // namespace engine::platform
