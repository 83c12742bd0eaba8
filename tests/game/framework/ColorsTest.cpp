/*
 * Checks the conversion between hex text and 8-bit colours in both directions. A table of texts
 * goes through HexToColor, and each row compares the colour and the error, if one is due, that the
 * fixture's log sink caught. A round trip then sends 256 colours through ColorToHex and back. The
 * rows share one sink, so each clears it before converting.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/framework/Colors.h"
#include "tests/game/framework/FrameworkFixture.h"

namespace Pim::Testing {
namespace {

using Utils::Color32;
namespace Colors = Utils::Colors;

class ColorText : public FrameworkFixture {};

TEST_F(ColorText, HexToColorParsesWhatItCanAndLogsTheRest) {
    struct Row {
        const char* name;
        std::string text;
        Color32 expected;
        std::string errorStart;  // empty: no error
    };
    // Parsing goes pair by pair from {0, 0, 0, 255} and ends at the first bad pair: "FFZZ00" keeps
    // red 255 and leaves green and blue 0. Blanks count towards a pair, so " AC8 F" splits into "
    // A", "C8" and " F", giving 10, 200 and 15. Errors quote the text with its hashes already
    // removed.
    const std::vector<Row> rows{
        {"with a hash", "#FF8000", {255, 128, 0, 255}, ""},
        {"lower case without a hash", "0ac8ff", {10, 200, 255, 255}, ""},
        {"every hash goes", "#0A#C8#FF", {10, 200, 255, 255}, ""},
        {"blanks around the digits of a pair", " AC8 F", {10, 200, 15, 255}, ""},
        {"characters after the sixth are ignored", "FF8000AA", {255, 128, 0, 255}, ""},
        {"too short keeps the channels before",
         "FF",
         {255, 0, 0, 255},
         "Unable to parse color string: FF, error: "},
        {"a bad digit",
         "FFZZ00",
         {255, 0, 0, 255},
         "Unable to parse color string: FFZZ00, error: "},
        {"a bad first pair",
         "#GG0000",
         {0, 0, 0, 255},
         "Unable to parse color string: GG0000, error: "},
        {"blanks only", "    00", {0, 0, 0, 255}, "Unable to parse color string:     00, error: "},
        {"a sign is no digit",
         "+F0000",
         {0, 0, 0, 255},
         "Unable to parse color string: +F0000, error: "},
        {"nothing", "", {0, 0, 0, 255}, "Unable to parse color string: , error: "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogSink().Clear();
        EXPECT_EQ(Colors::HexToColor(row.text), row.expected);
        const auto errors = LogSink().Messages(engine::LogLevel::Error);
        if (row.errorStart.empty()) {
            EXPECT_TRUE(errors.empty());
        } else {
            // Fatal on purpose: the next lines read errors[0].
            ASSERT_EQ(errors.size(), 1U);
            EXPECT_EQ(errors[0].substr(0, row.errorStart.size()), row.errorStart);
            EXPECT_GT(errors[0].size(), row.errorStart.size()) << "says what was wrong";
        }
    }
}

TEST_F(ColorText, ColorToHexWritesSixUppercaseDigitsAndReadsBack) {
    EXPECT_EQ(Colors::ColorToHex({10, 200, 255, 255}), "0AC8FF");
    EXPECT_EQ(Colors::ColorToHex({1, 2, 3, 0}), "010203") << "no alpha";
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        // Green runs against red and blue, so a misplaced green shows for each value. Alpha stays
        // 255 because the text carries none and reading fills in 255.
        const Color32 colour{byte, static_cast<std::uint8_t>(255 - value), byte, 255};
        ASSERT_EQ(Colors::HexToColor(Colors::ColorToHex(colour)), colour) << value;
    }
    EXPECT_EQ(ErrorCount(), 0U);
}

}  // namespace
}  // namespace Pim::Testing
