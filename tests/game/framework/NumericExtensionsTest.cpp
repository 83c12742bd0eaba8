/*
 * Checks angle wrapping, the convex polygon test and the small per-component helpers on plain
 * values. No engine is needed, so these are bare tests without the framework's fixture. Much of it
 * sits on boundaries: the ends of the angle range, points on an edge, NaN and infinity.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "game/framework/NumericExtensions.h"

namespace Pim::Testing {
namespace {

namespace Numeric = Utils::NumericExtensions;

TEST(NumericExtensions, NormalizeAngleLandsInTheHalfOpenRange) {
    struct Row {
        const char* name;
        float degrees;
        float expected;
    };
    // Whole turns are taken off until the angle lies in [-180, 180): 725 - 720 = 5, and -181 + 360
    // = 179. The largest row is 20000 turns and 90 degrees back, and its value is still exact as a
    // float.
    const std::vector<Row> rows{
        {"180 is the excluded end", 180.0F, -180.0F},
        {"-180 is the included end", -180.0F, -180.0F},
        {"-540 is one and a half turns back", -540.0F, -180.0F},
        {"725 is two turns and 5", 725.0F, 5.0F},
        {"a whole turn is 0", 360.0F, 0.0F},
        {"-181 wraps to 179", -181.0F, 179.0F},
        {"just below 180 stays", 179.5F, 179.5F},
        {"many turns", 36005.0F, 5.0F},
        {"very many turns", -7200090.0F, -90.0F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FLOAT_EQ(Numeric::NormalizeAngle(row.degrees), row.expected);
    }
    // NaN compares unequal even to itself, so these two cases cannot be rows of the table.
    EXPECT_TRUE(std::isnan(Numeric::NormalizeAngle(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(Numeric::NormalizeAngle(std::numeric_limits<float>::quiet_NaN())));
    // Neighbouring floats at this size lie far more than a whole turn apart, so no particular
    // angle is expected, only one within the range.
    const float huge = Numeric::NormalizeAngle(3.0e30F);
    EXPECT_TRUE(huge >= -180.0F && huge < 180.0F) << huge;
}

TEST(NumericExtensions, InsideConvexPolygonInEitherWinding) {
    // The same square listed in both directions, so the paired rows differ in winding alone.
    const std::vector<glm::vec2> anticlockwise{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    const std::vector<glm::vec2> clockwise{{0, 0}, {0, 2}, {2, 2}, {2, 0}};
    const std::vector<glm::vec2> triangle{{0, 0}, {4, 0}, {0, 4}};
    struct Row {
        const char* name;
        // A reference, not a copy: the polygons, including `none`, must be declared before the
        // rows and outlive them.
        const std::vector<glm::vec2>& polygon;
        glm::vec2 point;
        bool inside;
    };
    const std::vector<glm::vec2> none;
    const std::vector<Row> rows{
        {"centre, anticlockwise", anticlockwise, {1, 1}, true},
        {"centre, clockwise", clockwise, {1, 1}, true},
        {"outside to the right, anticlockwise", anticlockwise, {3, 1}, false},
        {"outside to the right, clockwise", clockwise, {3, 1}, false},
        {"outside past a corner", anticlockwise, {-0.5F, -0.5F}, false},
        // An edge point is on the left of its edge, which is the inside only when clockwise.
        {"on an edge, clockwise", clockwise, {1, 0}, true},
        {"on an edge, anticlockwise", anticlockwise, {1, 0}, false},
        {"inside a triangle", triangle, {1, 1}, true},
        {"beyond a triangle's long edge", triangle, {3, 3}, false},
        {"no vertices count as inside", none, {5, 5}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Numeric::InsideConvexPolygon(row.point, row.polygon), row.inside);
    }
}

TEST(NumericExtensions, SignAndRealityPerComponent) {
    EXPECT_EQ(Numeric::Sign(glm::vec3(-2.0F, 0.0F, 0.1F)), glm::vec3(-1.0F, 0.0F, 1.0F));
    // NaN is neither above nor below zero, so it gets the sign 0 instead of passing through.
    EXPECT_EQ(Numeric::Sign(std::numeric_limits<float>::quiet_NaN()), 0.0F);
    EXPECT_TRUE(Numeric::IsReal(glm::vec2(1.0F, -1e30F)));
    EXPECT_FALSE(Numeric::IsReal(glm::vec2(1.0F, std::numeric_limits<float>::quiet_NaN())));
    EXPECT_FALSE(Numeric::IsReal(glm::vec3(0.0F, 0.0F, -std::numeric_limits<float>::infinity())));
    // The second direction is judged against the first: turning from (1, 0) to (0, 1) is
    // anticlockwise, hence left, and swapping them gives the opposite answer.
    EXPECT_TRUE(Numeric::ToTheLeftOf({1, 0}, {0, 1}));
    EXPECT_FALSE(Numeric::ToTheLeftOf({0, 1}, {1, 0}));
    EXPECT_TRUE(Numeric::ToTheLeftOf({1, 0}, {2, 0})) << "along it counts as left";
}

}  // namespace
}  // namespace Pim::Testing
