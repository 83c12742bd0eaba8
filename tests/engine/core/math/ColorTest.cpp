/*
 * Checks the conversion between RGB colours and hue, saturation and value, with hue running from 0
 * up to but not including 1. A table pins known colours in both directions, a grid checks that
 * converting there and back gives the same colour, and the last test covers hues and saturations
 * outside the normal range.
 */
#include <gtest/gtest.h>

#include "engine/core/math/Color.h"
#include "tests/engine/core/math/MathTestSupport.h"

namespace engine {

// Must stay in the namespace of Color: GoogleTest finds it by argument-dependent lookup when a
// comparison fails.
void PrintTo(const Color& color, std::ostream* out) {
    *out << "Color(" << color.R << ", " << color.G << ", " << color.B << ", " << color.A << ")";
}

namespace math {
namespace {

TEST(ColorHsv, KnownColoursConvertBothWays) {
    struct Row {
        const char* name;
        Color rgb;
        glm::vec3 hsv;
    };
    // Dusky blue by hand: the largest part is 0.8 and the spread 0.6, so saturation is 0.6 / 0.8 =
    // 0.75 and hue is (4 + (0.2 - 0.4) / 0.6) / 6 = 11/18. Greys have no hue of their own; these
    // rows fix it at 0.
    const Row rows[] = {
        {"red", {1, 0, 0}, {0, 1, 1}},
        {"orange", {1, 0.5f, 0}, {1.0f / 12.0f, 1, 1}},
        {"yellow", {1, 1, 0}, {1.0f / 6.0f, 1, 1}},
        {"green", {0, 1, 0}, {1.0f / 3.0f, 1, 1}},
        {"cyan", {0, 1, 1}, {0.5f, 1, 1}},
        {"blue", {0, 0, 1}, {2.0f / 3.0f, 1, 1}},
        {"magenta", {1, 0, 1}, {5.0f / 6.0f, 1, 1}},
        {"pink", {1, 0.5f, 0.5f}, {0, 0.5f, 1}},
        {"dark teal", {0, 0.4f, 0.4f}, {0.5f, 1, 0.4f}},
        {"dusky blue", {0.2f, 0.4f, 0.8f}, {11.0f / 18.0f, 0.75f, 0.8f}},
        {"white", {1, 1, 1}, {0, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f}, {0, 0, 0.5f}},
        {"black", {0, 0, 0}, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_VEC_NEAR(RgbToHsv(row.rgb), row.hsv, 1e-6f);
        EXPECT_VEC_NEAR(HsvToRgb(row.hsv.x, row.hsv.y, row.hsv.z).ToVector(), row.rgb.ToVector(),
                        1e-6f);
    }
}

TEST(ColorHsv, EveryColourOfAGridSurvivesTheRoundTrip) {
    constexpr int STEPS = 6;
    for (int r = 0; r < STEPS; ++r) {
        for (int g = 0; g < STEPS; ++g) {
            for (int b = 0; b < STEPS; ++b) {
                // The float in STEPS - 1.0f keeps this from being an integer division; the parts
                // run 0, 0.2 and so on up to 1.
                const Color color(r / (STEPS - 1.0f), g / (STEPS - 1.0f), b / (STEPS - 1.0f));
                const glm::vec3 hsv = RgbToHsv(color);
                ASSERT_GE(hsv.x, 0.0f);
                ASSERT_LT(hsv.x, 1.0f);
                ASSERT_VEC_NEAR(HsvToRgb(hsv.x, hsv.y, hsv.z).ToVector(), color.ToVector(), 1e-5f)
                    << ::testing::PrintToString(color);
            }
        }
    }
}

// Quarters are exact in binary, so the wrapped hues can be compared with EXPECT_EQ. For the trace
// of blue, the raw hue is about -1.7e-10, and adding 1 to that in float rounds to exactly 1.
TEST(ColorHsv, HueWrapsAndStaysBelowOne) {
    EXPECT_EQ(HsvToRgb(1.25f, 1, 1), HsvToRgb(0.25f, 1, 1));
    EXPECT_EQ(HsvToRgb(-0.25f, 1, 1), HsvToRgb(0.75f, 1, 1));
    EXPECT_EQ(HsvToRgb(1.0f, 1, 1), Color::Red());
    // Red with a trace of blue lies just below hue 1 and must not read as 1.
    EXPECT_LT(RgbToHsv(Color(1.0f, 0.0f, 1e-9f)).x, 1.0f);
    // Out-of-range saturation is limited; alpha is always 1.
    EXPECT_EQ(HsvToRgb(0.0f, 2.0f, 1.0f), Color::Red());
    EXPECT_EQ(HsvToRgb(0.0f, 1.0f, 1.0f).A, 1.0f);
}

}  // namespace
}  // namespace math
}  // namespace engine
