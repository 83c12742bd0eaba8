#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// `first` followed by `second`, in one allocation. Built by appending: the optimiser of g++ 12
// misreads `"literal" + string`.
inline std::string Joined(std::string_view first, std::string_view second) {
    std::string text;
    text.reserve(first.size() + second.size());
    text += first;
    text += second;
    return text;
}

// The value (0 to 15) of one hexadecimal digit, either case; nullopt for any other character.
constexpr std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

}  // namespace engine
