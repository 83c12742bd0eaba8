#pragma once

// DebugLog: the three log levels for events wired in scene data. Its debug messages are on from
// the start (LogDebugMessages is true when it is made), so a designer who adds one sees output
// in a development build at once.

#include <string>

#include "game/framework/CustomComponent.h"

namespace Pim::Utils {

class DebugLog : public CustomComponent {
public:
    DebugLog();

    // Debug level (development builds, with LogDebugMessages set).
    void LogDebug(std::string message);
    // Warning(message) and Error(message) of CustomComponent.
    void LogWarning(std::string message);
    void LogError(std::string message);

    static void Reflect(engine::TypeBuilder<DebugLog>& type);
};

}  // namespace Pim::Utils
