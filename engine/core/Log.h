#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

enum class LogLevel { Debug, Warning, Error };

std::string_view LogLevelName(LogLevel level);  // "debug", "warning", "error"

// One message of the engine's log. Context is the object the message is about (it may be gone by
// the time a sink looks at it), empty when there is none.
struct LogEntry {
    LogLevel Level = LogLevel::Debug;
    std::string Message;
    Ref<Object> Context;
};

// Where log entries go. The engine owns exactly one; sinks are called on the main thread.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// Writes "[level] message" lines (with " (context: name)" when the entry has a live context) to
// standard error. The sink of the app and of an engine made without one.
class StdErrLogSink final : public ILogSink {
public:
    void Write(const LogEntry& entry) override;
};

// Keeps every entry in memory, for tests to read back.
class RecordingLogSink final : public ILogSink {
public:
    void Write(const LogEntry& entry) override { entries.push_back(entry); }

    const std::vector<LogEntry>& Entries() const { return entries; }
    void Clear() { entries.clear(); }
    std::size_t Count(LogLevel level) const;
    // True when an entry of `level` contains `text` in its message.
    bool Contains(LogLevel level, std::string_view text) const;
    // Every message of `level`, in order.
    std::vector<std::string> Messages(LogLevel level) const;

private:
    std::vector<LogEntry> entries;
};

// Writing to the current engine's sink, or to standard error when no engine is running.
// Debug-level messages exist only in development builds (PIM_DEVELOPMENT); elsewhere Debug does
// nothing. `context` may be null.
namespace Log {
void Debug(std::string message, const Object* context = nullptr);
void Warning(std::string message, const Object* context = nullptr);
void Error(std::string message, const Object* context = nullptr);
void Write(LogLevel level, std::string message, const Object* context = nullptr);
}  // namespace Log

}  // namespace engine
