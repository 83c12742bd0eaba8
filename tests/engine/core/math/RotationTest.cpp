/*
 * Checks the rotation helpers: Euler angles to quaternions and back, the angle between rotations,
 * slerp, stepping towards a rotation, and building one from directions. Expected values mostly
 * come from turns about the up axis, where angles simply add up. A quaternion and its negation are
 * the same rotation, so results are usually compared by SameRotation or by what they do to a
 * vector; EXPECT_EQ appears where the components themselves must match.
 */
#include <gtest/gtest.h>

#include "engine/core/math/Rotation.h"
#include "engine/core/math/Scalar.h"
#include "tests/engine/core/math/MathTestSupport.h"

namespace engine::math {
namespace {

// Turns about one axis combine by adding degrees, which keeps the expected values below easy to
// work out by hand.
glm::quat Yaw(const float degrees) {
    return AngleAxis(degrees, AXIS_UP);
}

const glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

// The vector holds pitch, yaw and roll in that order, but they act as roll, then pitch, then yaw.
// The rows with two angles would give another direction if any pair were swapped.
TEST(EulerAngles, AxesTurnByTheRightHandRule) {
    struct Row {
        const char* name;
        glm::vec3 degrees;
        glm::vec3 input;
        glm::vec3 expected;
    };
    const Row rows[] = {
        {"yaw turns forward to the right", {0, 90, 0}, AXIS_FORWARD, AXIS_RIGHT},
        {"pitch turns forward down", {90, 0, 0}, AXIS_FORWARD, -AXIS_UP},
        {"roll turns right up", {0, 0, 90}, AXIS_RIGHT, AXIS_UP},
        // Pitch before yaw: forward goes down, and down stays down under yaw.
        {"pitch is applied before yaw", {90, 90, 0}, AXIS_FORWARD, -AXIS_UP},
        // Roll before yaw: right goes up and stays up.
        {"roll is applied before yaw", {0, 90, 90}, AXIS_RIGHT, AXIS_UP},
        // Roll before pitch: right goes up, then pitch turns up to forward.
        {"roll is applied before pitch", {90, 0, 90}, AXIS_RIGHT, AXIS_FORWARD},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_VEC_NEAR(FromEulerDegrees(row.degrees) * row.input, row.expected, 1e-6f);
    }
}

// The pitches here stay below 90 or above 270, where a rotation has one spelling within 0..360, so
// the angles themselves can be compared. The rows at 89.5 and 271 come within a degree of
// vertical, where yaw and roll are hardest to tell apart.
TEST(EulerAngles, RoundTripGivesTheSameAngles) {
    const glm::vec3 rows[] = {
        {0, 0, 0},      {10, 20, 30},    {300, 45, 170}, {45, 359, 1}, {80, 200, 300},
        {271, 90, 180}, {89.5f, 10, 20}, {0, 180, 0},    {0, 0, 180},  {330, 270, 359.5f},
    };
    for (const glm::vec3& degrees : rows) {
        SCOPED_TRACE(::testing::PrintToString(degrees));
        const glm::vec3 back = ToEulerDegrees(FromEulerDegrees(degrees));
        for (int axis = 0; axis < 3; ++axis) {
            // DeltaAngle measures the short way round, so 359.999 read back for 0 counts as a tiny
            // error, not a full turn.
            EXPECT_NEAR(DeltaAngle(back[axis], degrees[axis]), 0.0f, 2e-3f) << "axis " << axis;
        }
    }
}

// Past straight up or down the same rotation has a canonical spelling with pitch within 90
// degrees of level; at straight up or down roll folds into yaw. Both must give back the rotation.
TEST(EulerAngles, OtherSpellingsComeBackAsTheSameRotationInRange) {
    // Pitch 120, yaw 30, roll 40 is the same rotation as 60, 210, 220. Looking straight down, roll
    // works against yaw, so 90, 30, 40 equals yaw 350 without roll; straight up they add, so 270,
    // 10, 25 equals yaw 35.
    const glm::vec3 rows[] = {
        {90, 30, 0}, {90, 30, 40},    {270, 10, 0},   {270, 10, 25},   {120, 30, 40},
        {180, 0, 0}, {-45, -90, -10}, {89.99f, 5, 7}, {400, 400, 400},
    };
    for (const glm::vec3& degrees : rows) {
        SCOPED_TRACE(::testing::PrintToString(degrees));
        const glm::quat rotation = FromEulerDegrees(degrees);
        const glm::vec3 back = ToEulerDegrees(rotation);
        // Compares rotations, not angles, because the angles are expected to come back different.
        EXPECT_SAME_ROTATION(FromEulerDegrees(back), rotation, 1e-6f);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f);
            EXPECT_LT(back[axis], 360.0f);
        }
        EXPECT_TRUE(back.x <= 90.0f || back.x >= 270.0f) << "pitch " << back.x;
    }
    // Straight down with roll: roll folds into yaw and reads back as 0.
    EXPECT_EQ(ToEulerDegrees(FromEulerDegrees({90, 30, 0})).z, 0.0f);
    EXPECT_NEAR(ToEulerDegrees(FromEulerDegrees({90, 30, 0})).y, 30.0f, 1e-3f);
}

TEST(Angle, MeasuresTheSmallestTurnInDegrees) {
    struct Row {
        const char* name;
        glm::quat a;
        glm::quat b;
        float expected;
    };
    // The tiny row guards precision: the cosine of half of 0.01 degrees rounds to 1 in float, so
    // an arccosine of the dot product would report 0.
    const Row rows[] = {
        {"quarter turn", IDENTITY, Yaw(90), 90.0f},
        {"negated quaternion is the same rotation", IDENTITY, -Yaw(90), 90.0f},
        {"across zero", Yaw(10), Yaw(350), 20.0f},
        {"half turn", IDENTITY, Yaw(180), 180.0f},
        {"none", Yaw(33), Yaw(33), 0.0f},
        {"length does not matter", IDENTITY, Yaw(60) * 3.0f, 60.0f},
        {"about another axis", FromEulerDegrees({20, 0, 0}), FromEulerDegrees({-25, 0, 0}), 45.0f},
        {"tiny", IDENTITY, Yaw(0.01f), 0.01f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(Angle(row.a, row.b), row.expected, 1e-4f);
        // The angle has no sign, so swapping the arguments must not change it.
        EXPECT_NEAR(Angle(row.b, row.a), row.expected, 1e-4f);
    }
}

TEST(Slerp, UnclampedFollowsTheShortArcPastTheEnds) {
    struct Row {
        const char* name;
        glm::quat from;
        glm::quat to;
        float t;
        glm::quat unclamped;
        glm::quat clamped;
    };
    // Overshoot goes to 90 * 1.2 = 108 degrees. A target of 270 is reached the short way, through
    // -90, so halfway is -45. From 30 to 90 the arc is 60, and 1.5 of it ends at 30 + 90 = 120.
    // The tiny arc and the equal rotations try the case where dividing by the sine of the angle
    // breaks down.
    const Row rows[] = {
        {"middle", IDENTITY, Yaw(90), 0.5f, Yaw(45), Yaw(45)},
        {"overshoot", IDENTITY, Yaw(90), 1.2f, Yaw(108), Yaw(90)},
        {"before start", IDENTITY, Yaw(90), -0.5f, Yaw(-45), IDENTITY},
        {"short way round", IDENTITY, Yaw(270), 0.5f, Yaw(-45), Yaw(-45)},
        {"negated target", IDENTITY, -Yaw(90), 0.25f, Yaw(22.5f), Yaw(22.5f)},
        {"tiny arc extrapolated", IDENTITY, Yaw(0.001f), 10.0f, Yaw(0.01f), Yaw(0.001f)},
        {"from a turned start", Yaw(30), Yaw(90), 1.5f, Yaw(120), Yaw(90)},
        {"same rotation", Yaw(30), Yaw(30), 3.0f, Yaw(30), Yaw(30)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_SAME_ROTATION(SlerpUnclamped(row.from, row.to, row.t), row.unclamped, 1e-6f);
        EXPECT_SAME_ROTATION(SlerpClamped(row.from, row.to, row.t), row.clamped, 1e-6f);
    }
}

TEST(Slerp, EndsReturnTheCallersRotations) {
    const glm::quat from = FromEulerDegrees({10, 20, 30});
    // Negated on purpose: EXPECT_EQ compares components, so a result that is the right rotation
    // with its sign flipped would fail.
    const glm::quat to = -FromEulerDegrees({70, 80, 90});
    EXPECT_EQ(SlerpUnclamped(from, to, 0.0f), from);
    EXPECT_EQ(SlerpUnclamped(from, to, 1.0f), to);
    EXPECT_EQ(SlerpClamped(from, to, 7.0f), to);
}

TEST(RotateTowards, TurnsByAtMostTheGivenDegrees) {
    struct Row {
        const char* name;
        float maxDegrees;
        glm::quat expected;
    };
    // The limit is in degrees. Steps past 90 stop at the target, and a negative limit turns the
    // opposite way from the start.
    const Row rows[] = {
        {"part way", 30.0f, Yaw(30)},
        {"reaches", 90.0f, Yaw(90)},
        {"does not pass", 120.0f, Yaw(90)},
        {"negative turns away", -30.0f, Yaw(-30)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_SAME_ROTATION(RotateTowards(IDENTITY, Yaw(90), row.maxDegrees), row.expected, 1e-6f);
    }
    // With nothing left to turn, the share 5 / 0 has no meaning, so the rotation must come back
    // unchanged.
    EXPECT_EQ(RotateTowards(Yaw(90), Yaw(90), 5.0f), Yaw(90));
}

TEST(FromToRotation, TurnsOneDirectionOntoAnother) {
    struct Row {
        const char* name;
        glm::vec3 from;
        glm::vec3 to;
    };
    // Opposite directions have a zero cross product and so give no axis; one has to be chosen. The
    // slanted pair makes sure that this does not work for the main axes alone.
    const Row rows[] = {
        {"right to up", AXIS_RIGHT, AXIS_UP},
        {"lengths do not matter", {0, 0, 3}, {2, 2, 0}},
        {"opposite horizontal", AXIS_FORWARD, -AXIS_FORWARD},
        {"opposite vertical", AXIS_UP, -AXIS_UP},
        {"opposite slanted", {1, 2, 3}, {-1, -2, -3}},
        {"same", {1, 1, 0}, {2, 2, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const glm::quat rotation = FromToRotation(row.from, row.to);
        // Checked by its effect, since many rotations turn one direction onto another. Both sides
        // are normalised because the rotation keeps lengths and the inputs differ in theirs.
        EXPECT_VEC_NEAR(rotation * glm::normalize(row.from), glm::normalize(row.to), 1e-5f);
        EXPECT_NEAR(glm::length(rotation), 1.0f, 1e-6f);
    }
    // A horizontal about-turn is a half turn about up, so up stays up.
    EXPECT_VEC_NEAR(FromToRotation(AXIS_FORWARD, -AXIS_FORWARD) * AXIS_UP, AXIS_UP, 1e-6f);
    // A zero vector has no direction to turn from, so the result is no turn at all.
    EXPECT_EQ(FromToRotation(glm::vec3(0.0f), AXIS_UP), IDENTITY);
}

// Forward is met exactly, while up is a hint that loses its part along forward. For forward (0,
// -1, 1) and up (0, 1, 0), removing that part leaves (0, 0.5, 0.5), which normalises to the
// expected (0, 1, 1) direction.
TEST(LookRotation, PointsForwardAndKeepsUpAsCloseAsPossible) {
    struct Row {
        const char* name;
        glm::vec3 forward;
        glm::vec3 up;
        glm::vec3 expectedUp;
    };
    const Row rows[] = {
        {"straight ahead", AXIS_FORWARD, AXIS_UP, AXIS_UP},
        {"to the right", AXIS_RIGHT, AXIS_UP, AXIS_UP},
        {"behind", -AXIS_FORWARD, AXIS_UP, AXIS_UP},
        {"long forward", {0, 0, 5}, AXIS_UP, AXIS_UP},
        {"slanted up is straightened", AXIS_FORWARD, {0, 1, 1}, AXIS_UP},
        {"looking down keeps up ahead", {0, -1, 1}, AXIS_UP, glm::normalize(glm::vec3(0, 1, 1))},
        {"rolled", AXIS_FORWARD, AXIS_RIGHT, AXIS_RIGHT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const glm::quat rotation = LookRotation(row.forward, row.up);
        EXPECT_VEC_NEAR(rotation * AXIS_FORWARD, glm::normalize(row.forward), 1e-6f);
        EXPECT_VEC_NEAR(rotation * AXIS_UP, row.expectedUp, 1e-6f);
    }
}

TEST(LookRotation, DegenerateInputsStillGiveRotations) {
    EXPECT_EQ(LookRotation(glm::vec3(0.0f)), IDENTITY);
    // Forward parallel to up leaves the roll undetermined, so the loop checks just the unit length
    // and where forward ends up. The last entry also has a length other than 1.
    for (const glm::vec3& forward : {AXIS_UP, -AXIS_UP, glm::vec3(0, 3, 0)}) {
        SCOPED_TRACE(::testing::PrintToString(forward));
        const glm::quat parallel = LookRotation(forward, AXIS_UP);
        EXPECT_NEAR(glm::length(parallel), 1.0f, 1e-6f);
        EXPECT_VEC_NEAR(parallel * AXIS_FORWARD, glm::normalize(forward), 1e-6f);
    }
    // A zero up gives no hint either; forward must still be met.
    const glm::quat noUp = LookRotation(AXIS_RIGHT, glm::vec3(0.0f));
    EXPECT_VEC_NEAR(noUp * AXIS_FORWARD, AXIS_RIGHT, 1e-6f);
}

// Where forward and up end up fixes the third axis as well, so these two vectors determine the
// whole rotation. They are already perpendicular, so no straightening changes them and the
// original must come back, roll included.
TEST(LookRotation, RebuildsARotationFromItsAxes) {
    for (const glm::vec3& degrees :
         {glm::vec3(10, 20, 30), glm::vec3(300, 45, 170), glm::vec3(80, 200, 300)}) {
        SCOPED_TRACE(::testing::PrintToString(degrees));
        const glm::quat rotation = FromEulerDegrees(degrees);
        EXPECT_SAME_ROTATION(LookRotation(rotation * AXIS_FORWARD, rotation * AXIS_UP), rotation,
                             1e-6f);
    }
}

}  // namespace
}  // namespace engine::math
