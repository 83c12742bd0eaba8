#pragma once

// Checked-in dumps of the analytics wire (tests/game/data/wire/): hexadecimal bytes, white space
// anywhere, '#' starting a comment that runs to the end of the line. Each dump says in its
// comments which field every line of bytes is.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace Nox::Data::testing {

inline std::filesystem::path WireDumpPath(std::string_view name) {
    return std::filesystem::path(PIM_WIRE_DUMP_DIR) / name;
}

// The whole file as text; a failed test when it cannot be read.
inline std::string ReadWireFile(std::string_view name) {
    std::ifstream file(WireDumpPath(name), std::ios::binary);
    EXPECT_TRUE(file.good()) << WireDumpPath(name);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Lower-case hexadecimal, two digits a byte, nothing between.
inline std::string Hex(std::string_view bytes) {
    constexpr std::string_view DIGITS = "0123456789abcdef";
    std::string hex;
    for (const auto byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        hex += DIGITS[value >> 4];
        hex += DIGITS[value & 0xF];
    }
    return hex;
}

// The bytes of hexadecimal text without comments or white space.
inline std::string Bytes(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    }
    return bytes;
}

// The bytes of a checked-in dump.
inline std::string ReadHexDump(std::string_view name) {
    std::string digits;
    bool inComment = false;
    for (const char c : ReadWireFile(name)) {
        if (c == '\n') {
            inComment = false;
        } else if (c == '#') {
            inComment = true;
        } else if (!inComment && std::isxdigit(static_cast<unsigned char>(c)) != 0) {
            digits += c;
        } else if (!inComment && std::isspace(static_cast<unsigned char>(c)) == 0) {
            ADD_FAILURE() << name << " holds '" << c << "' outside a comment";
        }
    }
    EXPECT_EQ(digits.size() % 2, 0U) << name << " holds an odd number of digits";
    return Bytes(digits);
}

}  // namespace Nox::Data::testing
