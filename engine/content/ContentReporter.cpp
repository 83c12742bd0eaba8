/*
 * Turns each reported problem into one warning in the engine's log, naming where it arose, and
 * raises the reporter's running count by one.
 */
#include "engine/content/ContentReporter.h"

#include "engine/core/Log.h"

namespace engine {

void ContentReporter::Warn(std::string_view file, std::string_view objectPath,
                           std::string_view message, const Object* context) {
    std::string text(file);
    text += ": ";
    if (!objectPath.empty()) {
        text += objectPath;
        text += ": ";
    }
    text += message;
    Log::Warning(std::move(text), context);
    ++warnings;
}

}  // namespace engine
