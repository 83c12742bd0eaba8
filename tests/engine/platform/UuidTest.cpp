/*
 * Checks that UUID text has the version 4 form and that new ids are random wherever the form
 * leaves room. A strict format checker is tried on known good and bad texts, then relied on to
 * judge generated ids. Formatting is tested on fixed bytes, so its results are exact, while
 * generation is tested by collecting the digits seen at each position over many ids.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Uuid.h"

namespace engine::platform {
namespace {

// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx": lowercase hexadecimal, y one of 8, 9, a, b.
bool IsUuidV4Text(const std::string& text) {
    // The length check comes first, so the positions tested below cover the whole text.
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        // Positions 8, 13, 18 and 23 are hyphens, 14 is the version digit and 19 carries the
        // variant; all others are free digits.
        const bool ok = at == 8 || at == 13 || at == 18 || at == 23 ? c == '-'
                        : at == 14                                  ? c == '4'
                        : at == 19 ? c == '8' || c == '9' || c == 'a' || c == 'b'
                                   : hex;
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Only the high half of byte 6 and the top two bits of byte 8 are overwritten. In the last row
// 0x1d becomes 4d, and 0xc1 (binary 11000001) becomes 81 (10000001); the other bytes pass through
// unchanged.
TEST(Uuid, FormatSetsTheVersionAndVariantBitsOverAnyBytes) {
    struct Row {
        const char* name;
        std::array<std::uint8_t, 16> bytes;
        const char* expected;
    };
    const Row rows[] = {
        {"all zero", {}, "00000000-0000-4000-8000-000000000000"},
        {"all ones",
         {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
          0xff},
         "ffffffff-ffff-4fff-bfff-ffffffffffff"},
        {"counting",
         {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e,
          0x0f},
         "00010203-0405-4607-8809-0a0b0c0d0e0f"},
        {"version 1 input",
         {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0x1d, 0xef, 0xc1, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd,
          0xef},
         "12345678-9abc-4def-8123-456789abcdef"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatUuidV4(row.bytes), row.expected);
        // Runs the checker on the literal too, so that the checker and the table confirm each
        // other.
        EXPECT_TRUE(IsUuidV4Text(row.expected));
    }
    EXPECT_FALSE(IsUuidV4Text("00000000-0000-1000-8000-000000000000")) << "version 1";
    EXPECT_FALSE(IsUuidV4Text("00000000-0000-4000-c000-000000000000")) << "another variant";
    EXPECT_FALSE(IsUuidV4Text("0000000A-0000-4000-8000-000000000000")) << "capitals";
}

TEST(Uuid, NewOnesAreWellFormedDistinctAndRandomInEveryFreeDigit) {
    constexpr int COUNT = 2000;
    std::set<std::string> seen;
    // The digits seen at each position: a free digit must take more than one value.
    std::array<std::set<char>, 36> digits;
    for (int i = 0; i < COUNT; ++i) {
        const std::string id = NewUuid();
        // ASSERT rather than EXPECT: a text longer than 36 characters would index past the end of
        // digits below.
        ASSERT_TRUE(IsUuidV4Text(id)) << id;
        seen.insert(id);
        for (std::size_t at = 0; at < id.size(); ++at) {
            digits[at].insert(id[at]);
        }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(COUNT));
    for (std::size_t at = 0; at < digits.size(); ++at) {
        SCOPED_TRACE("position " + std::to_string(at));
        if (at == 8 || at == 13 || at == 18 || at == 23 || at == 14) {
            EXPECT_EQ(digits[at].size(), 1u);
        } else if (at == 19) {
            // Two of this digit's four bits are fixed, which leaves exactly these four values.
            EXPECT_EQ(digits[at], (std::set<char>{'8', '9', 'a', 'b'}));
        } else {
            // With 2000 random ids, the chance that a given digit never turns up at a position is
            // (15/16)^2000, about 1 in 10^56, so a failure here means that the digits are not
            // evenly random.
            EXPECT_EQ(digits[at].size(), 16u);
        }
    }
}

}  // namespace
}  // namespace engine::platform
