/*
 * Reads and writes the preferences table of one SQLite file through a single connection. Open
 * checks integrity and shape and loads the rows, and only then switches the journal mode, creates
 * a missing table and prepares the statements that Write reuses for its transaction. Failures are
 * sorted into damage and everything else; that split tells the caller whether to use MoveAside or
 * to try the same file again later. The connection is opened without SQLite's own mutexes, so two
 * threads must not use it at once.
 */
#include "engine/platform/PreferenceDatabase.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <system_error>

#include <sqlite3.h>

namespace engine::platform {
namespace {

// A lock held by another connection is waited for about this long, then the call fails with
// SQLITE_BUSY, which IsDamage does not count as damage.
constexpr int BUSY_TIMEOUT_MILLISECONDS = 100;
constexpr int MAX_BROKEN_COPIES = 10000;

// In a STRICT table an ANY column keeps values exactly as bound, so the text "12" is not turned
// into the integer 12 and reads back as text.
constexpr const char* CREATE_TABLE =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, "
    "WITHOUT ROWID";
// Write binds the key as parameter 1 and the value as parameter 2; the single-key delete uses the
// same number for its key.
constexpr const char* UPSERT =
    "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

struct Failure {
    int Code = SQLITE_ERROR;
    std::string Message;
};

// Damage means the bytes are wrong, as opposed to the file being out of reach for now.
bool IsDamage(int code) {
    // Extended codes keep the primary code in their low byte. SQLITE_CORRUPT_INDEX is 779, which
    // is 3 * 256 + 11, and 779 & 0xFF gives 11, SQLITE_CORRUPT.
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Must run before the next call on the connection, because sqlite3_errmsg describes the most
// recent one. The text is copied, so the Failure outlives the connection.
Failure LastFailure(sqlite3* connection, int code) {
    return Failure{code, sqlite3_errmsg(connection)};
}

// Runs `sql` and hands every result row to `onRow`.
std::optional<Failure> ForEachRow(sqlite3* connection, const char* sql,
                                  const std::function<void(sqlite3_stmt*)>& onRow) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) {
        auto failure = LastFailure(connection, code);
        sqlite3_finalize(statement);
        return failure;
    }
    // Rows are handed over before a later step can fail, so a caller that gets a Failure may
    // already hold some of them and has to drop them, as Open does.
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        onRow(statement);
    }
    std::optional<Failure> failure;
    if (code != SQLITE_DONE) {
        failure = LastFailure(connection, code);
    }
    sqlite3_finalize(statement);
    return failure;
}

std::optional<Failure> Execute(sqlite3* connection, const char* sql) {
    return ForEachRow(connection, sql, [](sqlite3_stmt*) {});
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its size because fetching may convert the value, and the byte
    // count must describe the converted form. Passing the size keeps text with embedded zero bytes
    // whole.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) {
        return {};
    }
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// The file must hold nothing, or exactly the preferences table with its two columns.
std::optional<Failure> CheckShape(sqlite3* connection, bool& hasTable) {
    hasTable = false;
    std::string strangers;
    // SQLite's own objects have names starting with sqlite_ and are skipped. The escape makes the
    // underscore literal; in LIKE it would otherwise match any one character.
    auto failure = ForEachRow(
        connection,
        "SELECT type, name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
        [&](sqlite3_stmt* row) {
            const std::string type = ColumnText(row, 0);
            const std::string name = ColumnText(row, 1);
            if (type == "table" && name == "preferences") {
                hasTable = true;
            } else {
                strangers += (strangers.empty() ? "" : ", ") + type + " '" + name + "'";
            }
        });
    if (failure) {
        return failure;
    }
    if (!strangers.empty()) {
        // SQLITE_NOTADB counts as damage, so a healthy database that belongs to something else is
        // also reported as Broken and not written to.
        return Failure{SQLITE_NOTADB, "it holds other data (" + strangers + ")"};
    }
    if (!hasTable) {
        return std::nullopt;
    }
    std::string columns;
    int primaryKeys = 0;
    // In each table_info row, column 1 is the name, 2 the declared type and 5 the position in the
    // primary key, zero outside it. The table made by CREATE_TABLE gives "key TEXT, value ANY" and
    // one primary key column.
    failure = ForEachRow(connection, "PRAGMA table_info(preferences)", [&](sqlite3_stmt* row) {
        columns += (columns.empty() ? "" : ", ") + ColumnText(row, 1) + " " + ColumnText(row, 2);
        primaryKeys += sqlite3_column_int(row, 5) != 0 ? 1 : 0;
    });
    if (failure) {
        return failure;
    }
    if (columns != "key TEXT, value ANY" || primaryKeys != 1) {
        return Failure{SQLITE_NOTADB, "its preferences table has the columns (" + columns +
                                          ") instead of (key TEXT, value ANY)"};
    }
    return std::nullopt;
}

std::optional<Failure> ReadRows(sqlite3* connection, PreferenceDatabase::OpenResult& result) {
    return ForEachRow(connection, "SELECT key, value FROM preferences", [&](sqlite3_stmt* row) {
        std::string key = ColumnText(row, 0);
        switch (sqlite3_column_type(row, 1)) {
            case SQLITE_TEXT:
                result.Rows.emplace_back(std::move(key), ColumnText(row, 1));
                return;
            case SQLITE_INTEGER: {
                const std::int64_t value = sqlite3_column_int64(row, 1);
                // 2147483647 still fits; 2147483648 is skipped with a warning, because narrowing
                // it would change the value. The skipped row stays in the file.
                if (value >= std::numeric_limits<int>::min() &&
                    value <= std::numeric_limits<int>::max()) {
                    result.Rows.emplace_back(std::move(key), static_cast<int>(value));
                    return;
                }
                result.Warnings.push_back("key '" + key +
                                          "' holds an integer outside the 32-bit range");
                return;
            }
            default:
                result.Warnings.push_back("key '" + key + "' holds neither text nor an integer");
                return;
        }
    });
}

std::optional<Failure> Prepare(sqlite3* connection, const char* sql, sqlite3_stmt*& statement) {
    // The persistent flag tells SQLite that the statement will be kept for a long time and reused.
    const int code =
        sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) {
        return LastFailure(connection, code);
    }
    return std::nullopt;
}

// Steps a statement that returns no rows and makes it ready for the next use. The error text
// is read before the reset so that it describes the step.
int RunOnce(sqlite3* connection, sqlite3_stmt* statement, std::string& error) {
    const int code = sqlite3_step(statement);
    if (code != SQLITE_DONE && code != SQLITE_ROW) {
        error = sqlite3_errmsg(connection);
    }
    // Reset repeats the code of a failed step, which is already held, so its result is ignored.
    // Bindings survive a reset, so each use has to bind its parameters afresh.
    sqlite3_reset(statement);
    return code == SQLITE_ROW ? SQLITE_DONE : code;
}

// Extends the file name itself, where the / operator would add a path component: "prefs.sqlite"
// and "-wal" give "prefs.sqlite-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

}  // namespace

PreferenceDatabase::OpenResult PreferenceDatabase::Open(const std::filesystem::path& file,
                                                        CreateMode mode) {
    OpenResult result;
    // Closes the connection and drops the rows read so far, so the file is no longer held open by
    // the time the caller moves it aside. It moves result out, so its value must be returned at
    // once.
    const auto fail = [&](const Failure& failure) {
        result.Status = IsDamage(failure.Code) ? OpenStatus::Broken : OpenStatus::Failed;
        result.Error = failure.Message;
        result.Database.reset();
        result.Rows.clear();
        return std::move(result);
    };

    std::error_code fileError;
    const bool exists = std::filesystem::exists(file, fileError);
    if (!exists && mode == CreateMode::OnlyExisting) {
        // A file that is simply absent sets no error. An error means the check itself failed, for
        // example on a folder that may not be searched, and that must not pass for Missing.
        result.Status = fileError ? OpenStatus::Failed : OpenStatus::Missing;
        result.Error = fileError.message();
        return result;
    }
    if (!exists && file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), fileError);
        if (fileError) {
            return fail(Failure{SQLITE_CANTOPEN, "cannot create the folder " +
                                                     file.parent_path().string() + ": " +
                                                     fileError.message()});
        }
    }

    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                      (mode == CreateMode::CreateIfMissing ? SQLITE_OPEN_CREATE : 0);
    sqlite3* connection = nullptr;
    const int openCode = sqlite3_open_v2(file.c_str(), &connection, flags, nullptr);
    // A connection comes back even when opening fails, and must be closed either way.
    result.Database.reset(new PreferenceDatabase(connection));
    if (openCode != SQLITE_OK) {
        return fail(LastFailure(connection, openCode));
    }
    sqlite3_extended_result_codes(connection, 1);
    sqlite3_busy_timeout(connection, BUSY_TIMEOUT_MILLISECONDS);

    // Read and check everything before changing a byte, so a damaged file is moved aside as it
    // was found.
    std::string verdict;
    // Opening does not read the content, so a file that is not SQLite at all first shows here, as
    // a failure with SQLITE_NOTADB. A sound file gives the single row "ok"; otherwise the first
    // problem found is enough for the message.
    if (auto failure = ForEachRow(connection, "PRAGMA quick_check", [&](sqlite3_stmt* row) {
            if (verdict.empty()) {
                verdict = ColumnText(row, 0);
            }
        })) {
        return fail(*failure);
    }
    if (verdict != "ok") {
        return fail(Failure{SQLITE_CORRUPT, "it fails its integrity check: " + verdict});
    }
    bool hasTable = false;
    if (auto failure = CheckShape(connection, hasTable)) {
        return fail(*failure);
    }
    if (hasTable) {
        if (auto failure = ReadRows(connection, result)) {
            return fail(*failure);
        }
    }

    std::string journalMode;
    if (auto failure = ForEachRow(connection, "PRAGMA journal_mode = WAL",
                                  [&](sqlite3_stmt* row) { journalMode = ColumnText(row, 0); })) {
        return fail(*failure);
    }
    if (journalMode != "wal") {
        return fail(Failure{SQLITE_CANTOPEN, "cannot switch it to write-ahead logging (mode '" +
                                                 journalMode + "')"});
    }
    // In WAL mode NORMAL keeps every commit atomic; a commit is safe from a killed process as
    // soon as it returns, and a power cut can at worst lose the newest commits whole.
    if (auto failure = Execute(connection, "PRAGMA synchronous = NORMAL")) {
        return fail(*failure);
    }
    // True for a file just created and also for an existing empty one, whichever create mode was
    // asked for.
    if (!hasTable) {
        if (auto failure = Execute(connection, CREATE_TABLE)) {
            return fail(*failure);
        }
    }

    PreferenceDatabase& database = *result.Database;
    // If one statement fails to prepare, the later pointers stay null, and the destructor can
    // finalize the whole set regardless.
    for (const auto& [sql, statement] :
         {std::pair{"BEGIN IMMEDIATE", &database.begin}, std::pair{"COMMIT", &database.commit},
          std::pair{UPSERT, &database.upsert},
          std::pair{"DELETE FROM preferences WHERE key = ?1", &database.remove},
          std::pair{"DELETE FROM preferences", &database.removeAll}}) {
        if (auto failure = Prepare(connection, sql, *statement)) {
            return fail(*failure);
        }
    }
    result.Status = OpenStatus::Opened;
    return result;
}

PreferenceDatabase::WriteResult PreferenceDatabase::Write(
    bool deleteAll, std::span<const PreferenceChange> changes) {
    std::string error;
    const auto fail = [&](int code) {
        // Autocommit is off only inside a transaction. When BEGIN failed, or SQLite has already
        // rolled back by itself, there is nothing to undo. The error text was taken before this
        // point, so ROLLBACK cannot replace it.
        if (sqlite3_get_autocommit(connection) == 0) {
            sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return WriteResult{false, IsDamage(code), error};
    };

    // IMMEDIATE takes the write lock here, so a lock held elsewhere shows up before any row is
    // touched.
    int code = RunOnce(connection, begin, error);
    if (code != SQLITE_DONE) {
        return fail(code);
    }
    // Has to come before the changes, or it would erase the rows they have just written.
    if (deleteAll) {
        code = RunOnce(connection, removeAll, error);
        if (code != SQLITE_DONE) {
            return fail(code);
        }
    }
    for (const PreferenceChange& change : changes) {
        // Value must point to a live variant for the whole call; it is dereferenced without a null
        // test.
        const bool deleting = std::holds_alternative<std::monostate>(*change.Value);
        sqlite3_stmt* statement = deleting ? remove : upsert;
        // The key and text outlive the step: RunOnce resets the statement before returning.
        sqlite3_bind_text(statement, 1, change.Key.data(), static_cast<int>(change.Key.size()),
                          SQLITE_STATIC);
        // A deletion takes neither branch, since its statement has no second parameter.
        if (const auto* text = std::get_if<std::string>(change.Value)) {
            sqlite3_bind_text(statement, 2, text->data(), static_cast<int>(text->size()),
                              SQLITE_STATIC);
        } else if (const auto* number = std::get_if<int>(change.Value)) {
            sqlite3_bind_int(statement, 2, *number);
        }
        code = RunOnce(connection, statement, error);
        if (code != SQLITE_DONE) {
            return fail(code);
        }
    }
    // A commit that fails can leave the transaction open; fail then rolls it back, so the same
    // changes can be written again later.
    code = RunOnce(connection, commit, error);
    if (code != SQLITE_DONE) {
        return fail(code);
    }
    return WriteResult{true, false, {}};
}

PreferenceDatabase::~PreferenceDatabase() {
    // Statements go first so that the close takes effect at once; with any left unfinalized,
    // sqlite3_close_v2 would keep the connection alive until they were gone.
    for (sqlite3_stmt* statement : {begin, commit, upsert, remove, removeAll}) {
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(connection);
}

// Call it with no connection open on the file, since renaming a database in use can damage it.
// Open has closed its own connection when it reports Broken.
std::optional<std::filesystem::path> PreferenceDatabase::MoveAside(
    const std::filesystem::path& file, std::string& error) {
    std::error_code fileError;
    std::optional<std::filesystem::path> target;
    for (int number = 1; number <= MAX_BROKEN_COPIES && !target; ++number) {
        auto candidate = WithSuffix(file, ".broken-" + std::to_string(number));
        // A number counts as taken if either the copy or its log exists, so an old log is neither
        // overwritten nor paired with a new copy. With .broken-1 present and nothing under 2, the
        // target is .broken-2.
        if (!std::filesystem::exists(candidate, fileError) &&
            !std::filesystem::exists(WithSuffix(candidate, "-wal"), fileError)) {
            target = std::move(candidate);
        }
    }
    if (!target) {
        error = "every name up to .broken-" + std::to_string(MAX_BROKEN_COPIES) + " is taken";
        return std::nullopt;
    }
    // The main file moves first: if this fails, its logs are still beside it and nothing has
    // changed.
    std::filesystem::rename(file, *target, fileError);
    if (fileError) {
        error = fileError.message();
        return std::nullopt;
    }
    // A log left beside the old file must not be replayed into the new one.
    for (const char* suffix : {"-wal", "-journal"}) {
        const auto log = WithSuffix(file, suffix);
        if (std::filesystem::exists(log, fileError)) {
            // SQLite finds a log by the database's name, so the log takes the new name too and
            // stays usable with the copy.
            std::filesystem::rename(log, WithSuffix(*target, suffix), fileError);
            if (fileError) {
                std::filesystem::remove(log, fileError);
            }
        }
    }
    // SQLite can rebuild this index from the log, so it is deleted instead of moved. A failure
    // here does not change the result, as the main file has already moved.
    std::filesystem::remove(WithSuffix(file, "-shm"), fileError);
    return target;
}

}  // namespace engine::platform
