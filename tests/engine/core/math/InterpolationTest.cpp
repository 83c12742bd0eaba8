/*
 * Checks the functions that move a value between two ends: lerps with and without clamping, the
 * inverse that finds the fraction, and MoveTowards, which steps by a distance instead of a
 * fraction. The same rules are tried on floats, vectors and colours. EXPECT_EQ marks the places
 * where a result must be exact, and the near comparisons those where rounding is allowed.
 */
#include <gtest/gtest.h>

#include "engine/core/math/Color.h"
#include "engine/core/math/Interpolation.h"
#include "tests/engine/core/math/MathTestSupport.h"

namespace engine::math {
namespace {

// One input with both expected results; the two differ only where t lies outside 0..1.
struct LerpRow {
    const char* name;
    float from;
    float to;
    float t;
    float unclamped;
    float clamped;
};

// Overshoot by hand: 2 + (6 - 2) * 1.2 = 6.8, which clamping t to 1 brings back to 6.
TEST(Lerp, FollowsTPastTheEndsOnlyWhenUnclamped) {
    const LerpRow rows[] = {
        {"middle", 2.0f, 6.0f, 0.5f, 4.0f, 4.0f},
        {"quarter", 2.0f, 6.0f, 0.25f, 3.0f, 3.0f},
        {"overshoot", 2.0f, 6.0f, 1.2f, 6.8f, 6.0f},
        {"before start", 2.0f, 6.0f, -0.5f, 0.0f, 2.0f},
        {"falling", 6.0f, 2.0f, 0.25f, 5.0f, 5.0f},
    };
    for (const LerpRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FLOAT_EQ(LerpUnclamped(row.from, row.to, row.t), row.unclamped);
        EXPECT_FLOAT_EQ(LerpClamped(row.from, row.to, row.t), row.clamped);
    }
}

// An animation's last step uses t == 1 and must land on its target bit for bit; the pairs below
// are ones where from + (to - from) * t misses by a rounding step.
TEST(Lerp, EndsAreExact) {
    const float pairs[][2] = {{0.3f, 0.1f}, {0.7f, 0.2f}, {1.1f, -0.3f}, {-0.3f, 1.1f}};
    for (const auto& pair : pairs) {
        const float from = pair[0];
        const float to = pair[1];
        // Plain EXPECT_EQ on purpose: EXPECT_FLOAT_EQ accepts a few rounding steps and would hide
        // the very miss this test looks for.
        EXPECT_EQ(LerpUnclamped(from, to, 0.0f), from);
        EXPECT_EQ(LerpUnclamped(from, to, 1.0f), to);
        // The ends are mixed across the components, so each vector runs in both directions at
        // once.
        EXPECT_EQ(LerpUnclamped(glm::vec3(from, to, from), glm::vec3(to, from, to), 1.0f),
                  glm::vec3(to, from, to));
        const Color end = LerpUnclamped(Color(from, from, from, from), Color(to, to, to, to), 1.0f);
        EXPECT_EQ(end, Color(to, to, to, to));
    }
}

TEST(Lerp, VectorsAndColoursInterpolateEveryComponent) {
    // The second component falls: 10 - 10 * 1.2 = -2.
    EXPECT_VEC_NEAR(LerpUnclamped(glm::vec2(0.0f, 10.0f), glm::vec2(10.0f, 0.0f), 1.2f),
                    glm::vec2(12.0f, -2.0f), 1e-5f);
    EXPECT_VEC_NEAR(LerpUnclamped(glm::vec3(0.0f), glm::vec3(10.0f, 20.0f, -5.0f), 1.2f),
                    glm::vec3(12.0f, 24.0f, -6.0f), 1e-5f);
    EXPECT_VEC_NEAR(LerpClamped(glm::vec3(0.0f), glm::vec3(10.0f, 20.0f, -5.0f), 1.2f),
                    glm::vec3(10.0f, 20.0f, -5.0f), 0.0f);
    EXPECT_VEC_NEAR(LerpUnclamped(glm::vec4(0.0f), glm::vec4(4.0f), 0.25f), glm::vec4(1.0f), 1e-6f);

    // Alpha fades along with the colour, and unclamped colours may leave 0..1.
    const Color fade =
        LerpUnclamped(Color(1.0f, 0.0f, 0.0f, 1.0f), Color(0.0f, 0.0f, 1.0f, 0.0f), 0.25f);
    EXPECT_VEC_NEAR(fade.ToVector(), glm::vec4(0.75f, 0.0f, 0.25f, 0.75f), 1e-6f);
    // Black and white are both opaque, so alpha stays at 1 while the other parts pass it.
    const Color past = LerpUnclamped(Color::Black(), Color::White(), 1.5f);
    EXPECT_VEC_NEAR(past.ToVector(), glm::vec4(1.5f, 1.5f, 1.5f, 1.0f), 1e-6f);
    EXPECT_EQ(LerpClamped(Color::Black(), Color::White(), 1.5f), Color::White());
}

TEST(InverseLerp, GivesTheClampedFraction) {
    struct Row {
        const char* name;
        float from;
        float to;
        float value;
        float expected;
    };
    // Reversed ends work through the signs: (12.5 - 20) / (10 - 20) = 0.75. Equal ends would
    // divide 0 by 0, and the expected answer is 0.
    const Row rows[] = {
        {"middle", 10.0f, 20.0f, 15.0f, 0.5f},       {"reversed ends", 20.0f, 10.0f, 12.5f, 0.75f},
        {"past the end", 10.0f, 20.0f, 25.0f, 1.0f}, {"before the start", 10.0f, 20.0f, 5.0f, 0.0f},
        {"equal ends", 5.0f, 5.0f, 5.0f, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FLOAT_EQ(InverseLerp(row.from, row.to, row.value), row.expected);
    }
}

TEST(MoveTowards, StepsByAtMostMaxDeltaAndStopsOnTheTarget) {
    struct Row {
        const char* name;
        float current;
        float target;
        float maxDelta;
        float expected;
    };
    // The step is cut off at the target, so 20 towards 10 gives 10. A negative step goes the other
    // way, but on the target itself there is no direction to leave by, so the value stays.
    const Row rows[] = {
        {"step up", 0.0f, 10.0f, 3.0f, 3.0f},
        {"step down", 10.0f, 0.0f, 3.0f, 7.0f},
        {"reaches", 0.0f, 10.0f, 20.0f, 10.0f},
        {"exact reach", 0.0f, 10.0f, 10.0f, 10.0f},
        {"negative step moves away", 0.0f, 10.0f, -2.0f, -2.0f},
        {"negative step on target stays", 5.0f, 5.0f, -1.0f, 5.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FLOAT_EQ(MoveTowards(row.current, row.target, row.maxDelta), row.expected);
    }

    // The target is 5 away (a 3-4-5 triangle), so a step of 2 covers 2/5 of each component: 1.2
    // and 1.6. The length of the whole vector is limited, not each component.
    const glm::vec3 target(3.0f, 4.0f, 0.0f);
    EXPECT_VEC_NEAR(MoveTowards(glm::vec3(0.0f), target, 2.0f), glm::vec3(1.2f, 1.6f, 0.0f), 1e-6f);
    // A step of exactly the remaining distance must return the target itself, not a rounded
    // neighbour.
    EXPECT_EQ(MoveTowards(glm::vec3(0.0f), target, 5.0f), target);
    EXPECT_EQ(MoveTowards(glm::vec3(0.0f), target, 50.0f), target);
    // The distance is 0 here, so there is no direction that could be normalised.
    EXPECT_EQ(MoveTowards(target, target, 1.0f), target);
    EXPECT_VEC_NEAR(MoveTowards(glm::vec2(0.0f), glm::vec2(0.0f, -8.0f), 3.0f),
                    glm::vec2(0.0f, -3.0f), 1e-6f);
}

}  // namespace
}  // namespace engine::math
