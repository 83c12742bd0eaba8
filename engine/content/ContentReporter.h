#pragma once

// Internal to content: where loading problems go.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Object;

// Writes content problems to the engine's log as warnings, in the form
// "<file>: <object path>: <message>" ("<file>: <message>" without a path), and counts them.
class ContentReporter {
public:
    void Warn(std::string_view file, std::string_view objectPath, std::string_view message,
              const Object* context = nullptr);
    std::size_t WarningCount() const { return warnings; }

private:
    std::size_t warnings = 0;
};

}  // namespace engine
