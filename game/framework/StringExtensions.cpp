/*
 * Reduces loosely spelled text to one trimmed, lower-case form and compares those forms.
 */
#include "game/framework/StringExtensions.h"

#include "game/framework/Exceptions.h"

namespace Pim::Utils::StringExtensions {

namespace {

bool IsSpace(char c) {
    // The range from tab to carriage return is ASCII 9 to 13.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

bool IsEmpty(std::optional<std::string_view> text) {
    return !text.has_value() || Trimmed(*text).empty();
}

std::string TrimAndLower(std::optional<std::string_view> input) {
    if (!input.has_value()) {
        throw ArgumentNullException("input");
    }
    // Copies the trimmed view, so lower-casing leaves the caller's text untouched.
    std::string result(Trimmed(*input));
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

bool RoughlyEquals(std::optional<std::string_view> a, std::optional<std::string_view> b) {
    const bool aEmpty = IsEmpty(a);
    const bool bEmpty = IsEmpty(b);
    // Settling empty texts first means a missing one never reaches TrimAndLower, which would
    // throw. Missing and "  " count as equal.
    if (aEmpty || bEmpty) {
        return aEmpty == bEmpty;
    }
    return TrimAndLower(a) == TrimAndLower(b);
}

}  // namespace Pim::Utils::StringExtensions
