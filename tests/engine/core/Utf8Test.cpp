/*
 * Checks two ways of taking the front of a UTF-8 string: Head limits it by characters, HeadBytes
 * by bytes. Both tests walk a table of named rows and compare the bytes exactly. Malformed input
 * has rows of its own, because the limit must hold there too.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Utf8.h"

namespace engine::utf8 {
namespace {

TEST(Utf8Head, CutsOnCharacterBoundariesWhateverTheBytes) {
    struct Row {
        const char* name;
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    // Counting lead bytes alone would never reach the limit here and would return the whole
    // string.
    const std::string flood(1000, '\x80');
    const Row rows[] = {
        {"shorter than the limit", "Pim", 5, "Pim"},
        {"one-byte letters", "Pimmel", 3, "Pim"},
        {"a two-byte letter counts once", "\xC3\x85sa", 2, "\xC3\x85s"},  // "Åsa"
        {"a three-byte sign is kept whole", "\xE2\x82\xAC\xE2\x82\xAC", 1, "\xE2\x82\xAC"},
        {"a four-byte emoji is kept whole", "\xF0\x9F\x98\x80!", 1, "\xF0\x9F\x98\x80"},
        {"no characters at all", "Pim", 0, ""},
        {"a stray byte counts as one", "\xFFPim", 2, "\xFFP"},
        {"a sequence cut short counts byte by byte", "\xE2\x82P", 2, "\xE2\x82"},
        {"continuation bytes alone stay bounded", flood, 4, "\x80\x80\x80\x80"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Head(row.text, row.limit), row.expected);
    }
}

// A bound that falls inside a character moves the cut back: P and a two-byte letter under a bound
// of 2 leave just P. Bare continuation bytes have no character start to move back to, so the cut
// stays at the bound.
TEST(Utf8HeadBytes, StaysWithinTheBytesAndNeverSplitsACharacter) {
    struct Row {
        const char* name;
        std::string text;
        std::size_t maxBytes;
        std::string expected;
    };
    const Row rows[] = {
        {"shorter than the bound", "Pim", 5, "Pim"},
        {"cut between letters", "Pimmel", 3, "Pim"},
        {"a two-byte letter that does not fit is left out", "P\xC3\x85sa", 2, "P"},
        {"a four-byte emoji that fits exactly", "\xF0\x9F\x98\x80!", 4, "\xF0\x9F\x98\x80"},
        {"an emoji one byte too long is left out", "a\xF0\x9F\x98\x80", 4, "a"},
        {"broken bytes are cut anywhere", std::string(10, '\x80'), 4, "\x80\x80\x80\x80"},
        {"nothing", "Pim", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HeadBytes(row.text, row.maxBytes), row.expected);
    }
}

}  // namespace
}  // namespace engine::utf8
