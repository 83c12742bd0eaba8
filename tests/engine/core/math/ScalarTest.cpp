/*
 * Checks Repeat, PingPong, DeltaAngle and the two rounding functions against tables of inputs and
 * hand-picked results. Each test walks its rows and names the current one with SCOPED_TRACE, so a
 * failure shows which case broke. The rows gather at the edges: exact multiples, half turns, ties,
 * zero lengths and non-finite input.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/math/Scalar.h"

namespace engine::math {
namespace {

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();

struct WrapRow {
    const char* name;
    float value;
    float length;
    float expected;
};

// Wrapping lands in [0, length): 370 loses one turn and gives 10, while -10 gains one and gives
// 350. Adding 360 to -1e-8 rounds to exactly 360 in float, which is outside the range, so that row
// must come back as 0. A length of zero or less, or a value that is not finite, also gives 0.
TEST(Repeat, WrapsIntoHalfOpenRange) {
    const WrapRow rows[] = {
        {"inside", 10.0f, 360.0f, 10.0f},
        {"one turn over", 370.0f, 360.0f, 10.0f},
        {"negative", -10.0f, 360.0f, 350.0f},
        {"exact multiple", 720.0f, 360.0f, 0.0f},
        {"exact length", 360.0f, 360.0f, 0.0f},
        {"negative exact multiple", -360.0f, 360.0f, 0.0f},
        {"tiny negative rounds onto length, so wraps to zero", -1e-8f, 360.0f, 0.0f},
        {"fraction", 2.75f, 1.0f, 0.75f},
        {"zero length", 5.0f, 0.0f, 0.0f},
        {"negative length", 5.0f, -2.0f, 0.0f},
        {"nan value", NOT_A_NUMBER, 360.0f, 0.0f},
        {"infinite value", INFINITE, 360.0f, 0.0f},
    };
    for (const WrapRow& row : rows) {
        SCOPED_TRACE(row.name);
        const float result = Repeat(row.value, row.length);
        EXPECT_FLOAT_EQ(result, row.expected);
        EXPECT_GE(result, 0.0f);
        // Negative zero compares equal to 0, so both checks above would let it through; only the
        // sign bit shows it.
        EXPECT_FALSE(std::signbit(result)) << "no negative zero";
    }
}

// The wave repeats every two lengths. With length 3, an input of 4 is one past the top and gives 6
// - 4 = 2, and 7.5 is 1.5 into the second period.
TEST(PingPong, RisesAndFallsBetweenZeroAndLength) {
    const WrapRow rows[] = {
        {"start", 0.0f, 3.0f, 0.0f},
        {"rising", 1.0f, 3.0f, 1.0f},
        {"top", 3.0f, 3.0f, 3.0f},
        {"falling", 4.0f, 3.0f, 2.0f},
        {"back at zero", 6.0f, 3.0f, 0.0f},
        {"second rise", 7.5f, 3.0f, 1.5f},
        {"negative mirrors", -1.0f, 3.0f, 1.0f},
        {"zero length", 2.0f, 0.0f, 0.0f},
    };
    for (const WrapRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FLOAT_EQ(PingPong(row.value, row.length), row.expected);
    }
}

// The range is open at -180 and closed at +180, so an exact half turn gives +180 whichever way it
// was asked. A target of 190 from 0 becomes 190 - 360 = -170.
TEST(DeltaAngle, TakesTheShortestWayWithinMinus180To180) {
    struct Row {
        const char* name;
        float from;
        float to;
        float expected;
    };
    const Row rows[] = {
        {"across zero upwards", 350.0f, 10.0f, 20.0f},
        {"across zero downwards", 10.0f, 350.0f, -20.0f},
        {"half turn is +180", 0.0f, 180.0f, 180.0f},
        {"half turn back is +180 too", 180.0f, 0.0f, 180.0f},
        {"minus half turn is +180", 0.0f, -180.0f, 180.0f},
        {"just past half turn", 0.0f, 190.0f, -170.0f},
        {"just before minus half turn", 0.0f, -190.0f, 170.0f},
        {"several turns", 720.0f, 10.0f, 10.0f},
        {"target several turns away", 0.0f, 540.0f, 180.0f},
        {"same angle", 42.0f, 42.0f, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(DeltaAngle(row.from, row.to), row.expected, 1e-4f);
    }
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Row {
        const char* name;
        float value;
        int expected;
    };
    const Row rows[] = {
        {"2.5 down to even", 2.5f, 2},
        {"3.5 up to even", 3.5f, 4},
        {"0.5 to zero", 0.5f, 0},
        {"1.5 to two", 1.5f, 2},
        {"-2.5 to -2", -2.5f, -2},
        {"-3.5 to -4", -3.5f, -4},
        {"-0.5 to zero", -0.5f, 0},
        {"below half", 2.4999f, 2},
        {"above half", 2.5001f, 3},
        {"negative below half", -1.2f, -1},
        {"negative above half", -1.7f, -2},
        {"whole", 7.0f, 7},
        {"too large saturates", 1e10f, std::numeric_limits<int>::max()},
        {"too small saturates", -1e10f, std::numeric_limits<int>::lowest()},
        {"infinity saturates", INFINITE, std::numeric_limits<int>::max()},
        {"nan gives zero", NOT_A_NUMBER, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RoundToInt(row.value), row.expected);
        // Rows that saturate in int have no matching float result, so RoundHalfToEven is compared
        // only on finite values of ordinary size.
        if (std::isfinite(row.value) && std::abs(row.value) < 1e6f) {
            EXPECT_EQ(RoundHalfToEven(row.value), static_cast<float>(row.expected));
        }
    }
    EXPECT_EQ(RoundHalfToEven(-INFINITE), -INFINITE);
}

}  // namespace
}  // namespace engine::math
