/*
 * Writes a colour as six hexadecimal digits and reads such text back. Reading strips the '#'
 * characters, then parses one pair per channel until a problem message is set. A failure is logged
 * rather than thrown, and the caller still gets a colour.
 */
#include "game/framework/Colors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/StringHelpers.h"

namespace Pim::Utils::Colors {

namespace {

using engine::HexDigit;

constexpr std::size_t CHANNEL_COUNT = 3;
constexpr std::size_t DIGITS_PER_CHANNEL = 2;

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// `"pair" + what`. Built by appending: the optimiser of g++ 12 misreads `"literal" + string`.
std::string Quoted(std::string_view pair, std::string_view what) {
    std::string text;
    text.reserve(pair.size() + what.size() + 2);
    text += '"';
    text += pair;
    text += '"';
    text += what;
    return text;
}

// One channel's pair: blanks, one or two digits, blanks. Empty `problem` on success.
std::uint8_t ParsePair(std::string_view pair, std::string& problem) {
    std::size_t begin = 0;
    std::size_t end = pair.size();
    while (begin < end && IsBlank(pair[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(pair[end - 1])) {
        --end;
    }
    // A pair of blanks alone is an error, not a zero.
    if (begin == end) {
        problem = Quoted(pair, " holds no hexadecimal digit");
        return 0;
    }
    int value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const std::optional<int> digit = HexDigit(pair[i]);
        if (!digit) {
            problem = Quoted(pair, " is not a hexadecimal byte");
            return 0;
        }
        // At most two digits arrive here, so the value stays within 255: "F0" gives 15 * 16 + 0 =
        // 240, and " 7" gives 7.
        value = value * 16 + *digit;
    }
    return static_cast<std::uint8_t>(value);
}

}  // namespace

// Alpha is not written, so a colour that goes through text and back returns with alpha 255.
std::string ColorToHex(const Color32& color) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(CHANNEL_COUNT * DIGITS_PER_CHANNEL);
    for (const std::uint8_t channel : {color.R, color.G, color.B}) {
        // High four bits first: 171 gives 10 and 11, hence "AB".
        text += digits[channel >> 4U];
        text += digits[channel & 0x0FU];
    }
    return text;
}

// A '#' is dropped wherever it stands, and characters after the first six that remain are ignored,
// so eight-digit text loses its last pair.
Color32 HexToColor(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    for (const char c : text) {
        if (c != '#') {
            digits += c;
        }
    }
    std::array<std::uint8_t, CHANNEL_COUNT> channels{};
    std::string problem;
    // The first problem ends the loop, leaving that channel and the later ones at 0. "#12345"
    // keeps red 18 and green 52, then fails on blue with 5 characters.
    for (std::size_t channel = 0; channel < CHANNEL_COUNT && problem.empty(); ++channel) {
        const std::size_t start = channel * DIGITS_PER_CHANNEL;
        if (digits.size() < start + DIGITS_PER_CHANNEL) {
            problem = "the text is too short: " + std::to_string(digits.size()) +
                      " characters where 6 are needed";
            break;
        }
        channels[channel] =
            ParsePair(std::string_view(digits).substr(start, DIGITS_PER_CHANNEL), problem);
    }
    if (!problem.empty()) {
        engine::Log::Error("Unable to parse color string: " + digits + ", error: " + problem);
    }
    // Reached after an error too, so callers can't tell a failed parse from the result alone.
    return {channels[0], channels[1], channels[2], 255};
}

}  // namespace Pim::Utils::Colors
