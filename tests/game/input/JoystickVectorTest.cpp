/*
 * Table-driven checks of the parts that turn a press into a stick vector: the knob's offset from a
 * touch or arrow keys, the side a press falls on, and a bounded queue that picks the most frequent
 * recent entry. The tables run row by row under SCOPED_TRACE, so a failure names its row. The
 * tests share no state.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "game/input/FixedSizedQueue.h"
#include "game/input/JoystickVector.h"

namespace Pim::Inputs {
namespace {

TEST(JoystickVector, KnobOffsetFromTouchAndArrowKeys) {
    constexpr float R = 100.0F;
    // Two arrows at once give (70.71, 70.71), whose length is 100: the radius limits the vector's
    // length, not each axis.
    const float diagonal = R / std::sqrt(2.0F);
    struct Row {
        const char* name;
        glm::vec2 point;
        glm::vec2 start;
        ArrowKeys keys;
        glm::vec2 expected;
    };
    // An offset is point minus start, shortened only when longer than R. (300, 400) has length
    // 500, so it is scaled by 100 / 500 to (60, 80) and keeps its direction.
    const std::vector<Row> rows = {
        {"inside the radius", {30, 40}, {0, 0}, {}, {30, 40}},
        {"from where the press started", {130, 40}, {100, 0}, {}, {30, 40}},
        {"clamped to the radius", {300, 400}, {0, 0}, {}, {60, 80}},
        {"right arrow", {0, 0}, {0, 0}, {.Right = true}, {R, 0}},
        {"down arrow", {0, 0}, {0, 0}, {.Down = true}, {0, -R}},
        {"right and left cancel", {0, 0}, {0, 0}, {.Right = true, .Left = true}, {0, 0}},
        {"right and up: 45 degrees at full radius",
         {0, 0},
         {0, 0},
         {.Right = true, .Up = true},
         {diagonal, diagonal}},
        {"an arrow ignores the touch", {-50, 0}, {0, 0}, {.Up = true}, {0, R}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const glm::vec2 v = KnobOffset(row.point, row.start, R, row.keys);
        EXPECT_NEAR(v.x, row.expected.x, 1e-4F);
        EXPECT_NEAR(v.y, row.expected.y, 1e-4F);
    }
    const glm::vec2 raw = KnobOffset({0, 0}, {0, 0}, R, {.Right = true, .Up = true}) / R;
    EXPECT_NEAR(raw.x, 0.7071F, 1e-4F);
    EXPECT_NEAR(raw.y, 0.7071F, 1e-4F);
}

TEST(JoystickVector, SideOfCountsZeroAsLeft) {
    // Only x decides the side: a large y with x = 0 is still left, and the smallest step above 0
    // is right.
    EXPECT_EQ(SideOf({0.0F, 5.0F}), JoystickPosition::LowerLeft);
    EXPECT_EQ(SideOf({-1.0F, 0.0F}), JoystickPosition::LowerLeft);
    EXPECT_EQ(SideOf({0.001F, 0.0F}), JoystickPosition::LowerRight);
}

TEST(FixedSizedQueue, MostCommonWithOldestFirstOnTies) {
    using P = JoystickPosition;
    constexpr P L = P::LowerLeft;
    constexpr P R = P::LowerRight;
    struct Row {
        const char* name;
        int limit;
        std::vector<P> pushed;
        P expected;
        std::size_t count;
    };
    // When full, the queue drops its oldest entry before the vote. With limit 5, R R R R L L L
    // keeps R R L L L, so left wins three to two.
    const std::vector<Row> rows = {
        {"one", 5, {R}, R, 1},
        {"left, right, right, left: tie, the older left wins", 5, {L, R, R, L}, L, 4},
        {"right, left: tie, the older right wins", 5, {R, L}, R, 2},
        {"two of five on the other side do not switch", 5, {R, R, R, L, L}, R, 5},
        {"three of the last five switch", 5, {R, R, R, R, L, L, L}, L, 5},
        {"old items fall off the front", 2, {L, L, L, R, R}, R, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FixedSizedQueue<P> queue(row.limit);
        for (const P item : row.pushed) {
            queue.Enqueue(item);
        }
        EXPECT_EQ(queue.MostCommon(), row.expected);
        EXPECT_EQ(queue.Count(), row.count);
        EXPECT_EQ(queue.Limit, row.limit);
    }
}

}  // namespace
}  // namespace Pim::Inputs
