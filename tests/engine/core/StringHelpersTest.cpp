/*
 * Checks three small core helpers: reading one hex digit, joining two strings by their length, and
 * running an action once when its scope is left.
 */
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/ScopeExit.h"
#include "engine/core/StringHelpers.h"

namespace {

// The refused punctuation and letters are direct neighbours of the three accepted ranges, so a
// bound off by one fails a row: '/' comes just before '0' and ':' just after '9'.
TEST(HexDigit, ReadsBothCasesAndRefusesTheCharactersBesideTheRanges) {
    struct Row {
        const char* name;
        char c;
        std::optional<int> expected;
    };
    const Row rows[] = {
        {"zero", '0', 0},
        {"nine", '9', 9},
        {"lower a", 'a', 10},
        {"lower f", 'f', 15},
        {"upper A", 'A', 10},
        {"upper F", 'F', 15},
        {"before 0", '/', std::nullopt},
        {"after 9", ':', std::nullopt},
        {"before a", '`', std::nullopt},
        {"after f", 'g', std::nullopt},
        {"before A", '@', std::nullopt},
        {"after F", 'G', std::nullopt},
        {"blank", ' ', std::nullopt},
        {"NUL", '\0', std::nullopt},
        {"high byte", static_cast<char>(0xE6), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(engine::HexDigit(row.c), row.expected);
    }
}

TEST(Joined, KeepsEmbeddedNulsAndEmptyParts) {
    // The explicit length 3 keeps the NUL and the "b"; built from the bare literal, the string
    // would stop at "a".
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(engine::Joined(withNul, ""), withNul);
    EXPECT_EQ(engine::Joined("", "tail"), "tail");
    EXPECT_EQ(engine::Joined("head ", "tail"), "head tail");
}

TEST(ScopeExit, RunsOnceWhenTheScopeEndsNormallyOrByAnException) {
    int runs = 0;
    {
        const engine::ScopeExit count([&] { ++runs; });
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(runs, 1);
    try {
        const engine::ScopeExit count([&] { ++runs; });
        // Unwinding destroys the guard before the handler's body runs, so the count is already 2
        // there.
        throw std::runtime_error("leaving");
    } catch (const std::runtime_error&) {
        EXPECT_EQ(runs, 2);
    }
    EXPECT_EQ(runs, 2);
}

}  // namespace
