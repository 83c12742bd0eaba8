/*
 * Hands each text to the matching CustomComponent call, so the tags, suppression and build rules
 * there apply unchanged.
 */
#include "game/framework/DebugLog.h"

#include "engine/reflect/TypeRegistry.h"

namespace Pim::Utils {

DebugLog::DebugLog() {
    // Runs after the base class has initialised the field to false, so this value wins.
    LogDebugMessages = true;
}

void DebugLog::LogDebug(std::string message) {
    Log(LogValue(message));
}

void DebugLog::LogWarning(std::string message) {
    Warning(LogValue(message));
}

void DebugLog::LogError(std::string message) {
    Error(LogValue(message));
}

void DebugLog::Reflect(engine::TypeBuilder<DebugLog>& type) {
    type.Name("Pim.Utils.DebugLog")
        .Base<CustomComponent>()
        .Method("LogDebug", &DebugLog::LogDebug)
        .Method("LogWarning", &DebugLog::LogWarning)
        .Method("LogError", &DebugLog::LogError);
}

}  // namespace Pim::Utils
