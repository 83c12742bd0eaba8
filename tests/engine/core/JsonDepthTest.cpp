/*
 * Checks the JSON nesting guard with a table of texts, each marked as too deep or not, plus one
 * call with an explicit limit in place of the default.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/JsonDepth.h"

namespace {

// Gives depth openers then depth closers: Nested(2, '[', ']') is "[[]]". A negative depth would
// turn into a huge size in the cast.
std::string Nested(int depth, char open, char close) {
    return std::string(static_cast<std::size_t>(depth), open) +
           std::string(static_cast<std::size_t>(depth), close);
}

TEST(JsonDepth, CountsObjectsAndArraysButNotBracketsInStrings) {
    struct Row {
        const char* name;
        std::string text;
        bool tooDeep;
    };
    const Row rows[] = {
        {"flat object", R"({"a":1})", false},
        {"at the limit", Nested(engine::MAX_JSON_DEPTH, '[', ']'), false},
        {"one past the limit", Nested(engine::MAX_JSON_DEPTH + 1, '[', ']'), true},
        {"deep before a later member", R"({"Future":)" + Nested(100000, '{', '}') + R"(,"Id":"x"})",
         true},
        {"brackets inside a string", "[\"" + std::string(1000, '[') + "\"]", false},
        {"escaped quote keeps the string open", R"(["\"[[[[[[[[[["])", false},
        {"unbalanced closers", std::string(1000, ']') + "[[", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(engine::JsonNestsDeeperThan(row.text), row.tooDeep);
    }
    // Three levels against a limit of 2.
    EXPECT_TRUE(engine::JsonNestsDeeperThan("[[[]]]", 2));
}

}  // namespace
