// Saving 100 changed keys through the preference store against the same 100 rows written by a
// bare SQLite transaction into a database of the same schema and settings. The store's extra
// work (change tracking, building the write list) should stay within 1.5 times the bare write.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench/BenchRatio.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/platform/PreferenceStore.h"

namespace {

constexpr int KEYS = 100;

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < KEYS; ++i) {
        keys.push_back("nox.data.key." + std::to_string(i));
    }
    return keys;
}

void StoreSave(benchmark::State& state) {
    const engine::testing::TempFolder folder("pim-bench");
    const auto keys = Keys();
    auto store = engine::platform::PreferenceStore::OpenFile(folder / "prefs.sqlite");
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (const std::string& key : keys) {
            store->SetInt(key, round);
        }
        if (!store->Save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
}

void Check(benchmark::State& state, sqlite3* connection, int code) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) {
        state.SkipWithError(sqlite3_errmsg(connection));
    }
}

// What the store's file amounts to, written by hand: same table, same journal and sync modes,
// statements prepared once, one transaction per round.
void RawTransaction(benchmark::State& state) {
    const engine::testing::TempFolder folder("pim-bench");
    const auto keys = Keys();
    sqlite3* connection = nullptr;
    const auto file = folder / "raw.sqlite";
    Check(state, connection, sqlite3_open(file.c_str(), &connection));
    Check(state, connection,
          sqlite3_exec(connection,
                       "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                       "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value ANY NOT "
                       "NULL) STRICT, WITHOUT ROWID",
                       nullptr, nullptr, nullptr));
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(connection, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(connection, "COMMIT", -1, &commit, nullptr);
    sqlite3_prepare_v2(connection,
                       "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    int round = 0;
    for (auto _ : state) {
        ++round;
        Check(state, connection, sqlite3_step(begin));
        sqlite3_reset(begin);
        for (const std::string& key : keys) {
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, round);
            Check(state, connection, sqlite3_step(upsert));
            sqlite3_reset(upsert);
        }
        Check(state, connection, sqlite3_step(commit));
        sqlite3_reset(commit);
    }
    for (sqlite3_stmt* statement : {begin, commit, upsert}) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(connection);
}

}  // namespace

// The same number of saves in every run of both sides, so both files grow their logs alike. The
// sides take turns in rounds and the ratio is the median over the rounds (bench/BenchRatio.h), so
// a busy disk or machine slows a round of both instead of deciding the ratio.
int main(int argc, char** argv) {
    bench::RoundSettings settings;
    settings.Unit = benchmark::kMicrosecond;
    settings.Iterations = 2000;
    bench::Comparisons comparisons(
        {{{"StoreSave", StoreSave}, {"RawTransaction", RawTransaction}, "100 changed keys", 1.5}},
        settings);
    return comparisons.Run(argc, argv);
}
