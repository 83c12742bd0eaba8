/*
 * Turns log calls into entries and passes each one to a single sink. Warning, Error and, in
 * development builds, Debug funnel into Log::Write, which picks the current engine's sink or a
 * temporary standard-error one. The recording sink's queries scan its stored entries afresh on
 * each call.
 */
#include "engine/core/Log.h"

#include <iostream>

#include "engine/core/Engine.h"

namespace engine {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "unknown";
}

void StdErrLogSink::Write(const LogEntry& entry) {
    std::cerr << '[' << LogLevelName(entry.Level) << "] " << entry.Message;
    // The handle is resolved once; a context destroyed since reads as null and the suffix is left
    // out.
    if (const Object* context = entry.Context.Get()) {
        std::cerr << " (context: " << context->ObjectName() << ')';
    }
    std::cerr << '\n';
}

std::size_t RecordingLogSink::Count(LogLevel level) const {
    std::size_t count = 0;
    for (const LogEntry& entry : entries) {
        count += entry.Level == level ? 1 : 0;
    }
    return count;
}

bool RecordingLogSink::Contains(LogLevel level, std::string_view text) const {
    for (const LogEntry& entry : entries) {
        // An empty text matches every message of the level.
        if (entry.Level == level && entry.Message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> RecordingLogSink::Messages(LogLevel level) const {
    std::vector<std::string> messages;
    for (const LogEntry& entry : entries) {
        if (entry.Level == level) {
            messages.push_back(entry.Message);
        }
    }
    return messages;
}

namespace Log {

void Write(LogLevel level, std::string message, const Object* context) {
    // Ref<Object> takes a non-const pointer, hence the cast; a null context becomes an empty
    // handle.
    LogEntry entry{level, std::move(message), Ref<Object>(const_cast<Object*>(context))};
    // Running without an engine is allowed here, so early or late messages still come out.
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->LogSink().Write(entry);
    } else {
        StdErrLogSink().Write(entry);
    }
}

void Debug(std::string message, const Object* context) {
#if PIM_DEVELOPMENT
    Write(LogLevel::Debug, std::move(message), context);
#else
    // The casts only silence unused-parameter warnings; callers still pay for building the
    // message.
    static_cast<void>(message);
    static_cast<void>(context);
#endif
}

void Warning(std::string message, const Object* context) {
    Write(LogLevel::Warning, std::move(message), context);
}

void Error(std::string message, const Object* context) {
    Write(LogLevel::Error, std::move(message), context);
}

}  // namespace Log
}  // namespace engine
