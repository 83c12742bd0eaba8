#pragma once

// Internal to content: reading JSON text without exceptions escaping.

#include <optional>
#include <string_view>

#include "engine/content/ContentReporter.h"
#include "engine/content/JsonForms.h"

namespace engine {

// The parsed text, or nullopt with the problem reported against `file` (malformed text, nesting
// deeper than content ever needs).
std::optional<Json> ParseJsonText(std::string_view text, std::string_view file,
                                  ContentReporter& reporter);

}  // namespace engine
