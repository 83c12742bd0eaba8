#pragma once
// Internal to PreferenceStore: the SQLite file that holds the saved preferences.
//
// The file has one table, preferences(key TEXT PRIMARY KEY, value ANY) in strict mode without
// row ids, where a value's storage class is its kind (TEXT or INTEGER). The file runs in
// write-ahead-log mode, and every write is one BEGIN IMMEDIATE ... COMMIT transaction, so a
// process killed at any instant leaves the file holding either all of a write or none of it.

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::platform {

// One key's value: text or a 32-bit integer, or none when the key is deleted.
using PreferenceValue = std::variant<std::monostate, std::string, int>;

// One key to write: its new value, or none to delete it.
struct PreferenceChange {
    std::string_view Key;
    const PreferenceValue* Value = nullptr;
};

class PreferenceDatabase {
public:
    enum class OpenStatus {
        Opened,   // Database and Rows are set
        Missing,  // no file, and none was to be created
        Broken,   // the file is not a preference database: not SQLite, damaged or of another shape
        Failed,   // the file could not be opened or set up (permissions, I/O, a lock)
    };
    enum class CreateMode { OnlyExisting, CreateIfMissing };

    struct OpenResult {
        OpenStatus Status = OpenStatus::Failed;
        std::unique_ptr<PreferenceDatabase> Database;
        std::vector<std::pair<std::string, PreferenceValue>> Rows;
        // Why the file is Broken or Failed.
        std::string Error;
        // Rows that were skipped because their value is neither text nor a 32-bit integer.
        std::vector<std::string> Warnings;
    };

    // Opens `file`, checks that it is a sound preference database, reads every row and prepares
    // for writing. CreateIfMissing also creates the file's folder and the file itself.
    static OpenResult Open(const std::filesystem::path& file, CreateMode mode);

    struct WriteResult {
        bool Ok = false;
        // The write found the file damaged; the connection is of no further use.
        bool Broken = false;
        std::string Error;
    };

    // Applies, in one transaction: deleting every row when `deleteAll`, then every change in
    // order. On failure nothing of it reaches the file.
    WriteResult Write(bool deleteAll, std::span<const PreferenceChange> changes);

    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    // Renames a broken `file`, and the write-ahead log beside it, to the first free name
    // "<file>.broken-<n>" (n from 1), and removes its shared-memory index. Returns the new name,
    // or an empty optional with `error` set when the file cannot be moved.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                          std::string& error);

private:
    explicit PreferenceDatabase(sqlite3* connection) : connection(connection) {}

    sqlite3* connection = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
};

}  // namespace engine::platform
