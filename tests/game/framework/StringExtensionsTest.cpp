/*
 * Checks text comparison and normalising that ignore case and surrounding white space. The two
 * functions differ on a missing text: the comparison treats it as empty, while TrimAndLower
 * throws.
 */
#include <optional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "game/framework/Exceptions.h"
#include "game/framework/StringExtensions.h"

namespace Pim::Testing {
namespace {

namespace Strings = Utils::StringExtensions;
using Text = std::optional<std::string_view>;

TEST(StringExtensions, RoughlyEqualsIgnoresCaseAndSurroundingSpace) {
    struct Row {
        const char* name;
        Text a;
        Text b;
        bool equal;
    };
    // Trimming turns " \t\n" into an empty text, which equals a missing one. Only the ends are
    // trimmed, so "left leg" and "leftleg" stay different.
    const std::vector<Row> rows{
        {"case and spaces", " Robot ", "robot", true},
        {"empty and missing", "", std::nullopt, true},
        {"both missing", std::nullopt, std::nullopt, true},
        {"blank and missing", " \t\n", std::nullopt, true},
        {"a letter and a blank", "a", " ", false},
        {"missing and a letter", std::nullopt, "a", false},
        {"tabs and line breaks", "\tHEAD\r\n", "head", true},
        {"a prefix is not equal", "legs", "leg", false},
        {"inner spaces count", "left leg", "leftleg", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Strings::RoughlyEquals(row.a, row.b), row.equal);
        // The swapped call catches a missing text that is handled on one side only.
        EXPECT_EQ(Strings::RoughlyEquals(row.b, row.a), row.equal) << "symmetric";
    }
}

TEST(StringExtensions, TrimAndLowerNeedsAText) {
    EXPECT_EQ(Strings::TrimAndLower("  Jet PACK "), "jet pack");
    // EXPECT_THROW would check the type but not let the test read the parameter's name, hence the
    // catch. ADD_FAILURE reports the case where nothing is thrown.
    try {
        Strings::TrimAndLower(std::nullopt);
        ADD_FAILURE() << "no exception";
    } catch (const Utils::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "input");
    }
}

}  // namespace
}  // namespace Pim::Testing
