#pragma once
// Direct SQLite access to a preference file, for tests that look at or tamper with what the
// store wrote.

#include <filesystem>
#include <optional>
#include <string>

#include <sqlite3.h>

namespace engine::platform::testing {

class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr);
    }
    ~RawDatabase() { sqlite3_close_v2(connection); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Runs statements; false (with the reason in LastError) when one fails.
    bool Execute(const std::string& sql) {
        char* message = nullptr;
        const int code = sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &message);
        lastError = message != nullptr ? message : "";
        sqlite3_free(message);
        return code == SQLITE_OK;
    }
    // The first column of the first row as text; empty when there is no row.
    std::optional<std::string> Text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::optional<std::string> result;
        if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            result = text != nullptr ? text : "";
        } else {
            lastError = sqlite3_errmsg(connection);
        }
        sqlite3_finalize(statement);
        return result;
    }
    const std::string& LastError() const { return lastError; }

private:
    sqlite3* connection = nullptr;
    std::string lastError;
};

}  // namespace engine::platform::testing
