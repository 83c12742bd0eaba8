#pragma once

// Comparing identifiers that people type or content spells loosely: " Robot " and "robot" are the
// same part. A missing text is std::nullopt. White space is the ASCII kind (space, tab, line
// breaks, vertical tab, form feed); lower-casing changes ASCII letters only, so identifiers
// compare the same on every device whatever its language.

#include <optional>
#include <string>
#include <string_view>

namespace Pim::Utils::StringExtensions {

// True for a missing text or one that is empty after trimming white space.
bool IsEmpty(std::optional<std::string_view> text);

// Trimmed and lower-cased. A missing text throws ArgumentNullException naming "input".
std::string TrimAndLower(std::optional<std::string_view> input);

// True when both are empty (IsEmpty), false when only one is, otherwise whether their
// TrimAndLower forms are equal.
bool RoughlyEquals(std::optional<std::string_view> a, std::optional<std::string_view> b);

}  // namespace Pim::Utils::StringExtensions
