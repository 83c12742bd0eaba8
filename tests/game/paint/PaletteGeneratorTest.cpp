/*
 * Loads a colour-clustering component from scene text and checks what it makes by its properties:
 * the number of colours, their hue order, their ranges, and opaque black for a centre with no
 * samples. The fixture's constructor registers the UI and paint types before Load builds a scene
 * that names them. Load splices a test's own fields into the component's JSON and returns the
 * component. Tests then read the colours straight from GenerateColors, or call GenerateSwatches
 * and look at the children it leaves in the scene.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Color.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "game/paint/PaintTypes.h"
#include "game/paint/PaletteGenerator.h"

namespace Pim::Testing {
namespace {

// Hue is a fraction of the full circle, so 0.3 stands for 108 degrees.
float HueOf(const engine::Color& color) {
    return engine::math::RgbToHsv(color).x;
}

// The comparison is exact and includes alpha: a very dark mean is not black here, and neither is
// transparent black.
bool IsBlack(const engine::Color& color) {
    return color.R == 0.0F && color.G == 0.0F && color.B == 0.0F && color.A == 1.0F;
}

class PaletteGeneratorTest : public engine::testing::EngineFixture {
protected:
    PaletteGeneratorTest() {
        engine::ui::RegisterUiTypes(engine::TypeRegistry::Instance());
        RegisterPaintTypes(engine::TypeRegistry::Instance());
    }

    // The fields land right after the type's value, so a non-empty string must start with a comma.
    // Fields left out keep the component's defaults. "Swatches" already holds the child "Old",
    // which gives the swatch test something to replace.
    PaletteGenerator& Load(const std::string& fields) {
        const engine::SceneLoadResult result = engine::LoadSceneFromText(
            R"({"objects": [{"name": "Tool", "components": [{"type": "Pim.PaletteGenerator")" +
                fields +
                R"(}], "children": [{"name": "Swatches", "children": [{"name": "Old"}]}]}]})",
            GetEngine().Scenes().ActiveScene());
        // GoogleTest's ASSERT macros need a function returning void, so this one, which returns a
        // reference, uses EXPECT.
        EXPECT_TRUE(result.Parsed);
        EXPECT_EQ(result.WarningCount, 0U);
        return *engine::FindByName("Tool")->GetComponent<PaletteGenerator>();
    }
};

TEST_F(PaletteGeneratorTest, APaletteOfTheWholeHueCircleComesSortedByHue) {
    PaletteGenerator& tool = Load(R"(, "Saturation": [0.6, 0.9], "Value": [0.7, 1])");
    const std::vector<engine::Color> colors = tool.GenerateColors();
    // No "Clusters" field is given, so 5 is the default count.
    ASSERT_EQ(colors.size(), 5U);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(colors[i].A, 1.0F);
        EXPECT_FALSE(IsBlack(colors[i])) << "500 samples leave no cluster empty";
        if (i > 0) {
            EXPECT_LE(HueOf(colors[i - 1]), HueOf(colors[i]));
        }
    }
    // Clusters over the whole circle spread out: no two centres share a sixth of it.
    for (std::size_t i = 1; i < colors.size(); ++i) {
        EXPECT_GT(HueOf(colors[i]) - HueOf(colors[i - 1]), 0.05F);
    }
}

TEST_F(PaletteGeneratorTest, ColoursStayInsideTheRangesAndCountsAreHonoured) {
    PaletteGenerator& tool =
        Load(R"(, "Hue": [0.3, 0.4], "Saturation": [0.5, 0.5], "Value": [1, 1], "Samples": 200)");
    // The argument decides the count here, in place of the component's own cluster setting.
    for (const int count : {1, 3, 8}) {
        SCOPED_TRACE(count);
        const std::vector<engine::Color> colors = tool.GenerateColors(count);
        ASSERT_EQ(colors.size(), static_cast<std::size_t>(count));
        for (const engine::Color& color : colors) {
            const glm::vec3 hsv = engine::math::RgbToHsv(color);
            // Means of red, green and blue stay near the band (a little saturation is lost).
            EXPECT_GE(hsv.x, 0.29F);
            EXPECT_LE(hsv.x, 0.41F);
            // Green is the largest channel for every hue from 0.3 to 0.4, and at value 1 it is 1
            // in each sample, so any mean keeps it. The smallest channel does rise: (0.6, 1, 0.5)
            // and (0.5, 1, 0.7) average to (0.55, 1, 0.6), which takes saturation from 0.5 to
            // 0.45.
            EXPECT_NEAR(hsv.z, 1.0F, 0.01F);
        }
    }
    EXPECT_TRUE(tool.GenerateColors(0).empty());
    EXPECT_TRUE(tool.GenerateColors(-2).empty());
}

TEST_F(PaletteGeneratorTest, MoreCentresThanSamplesComeBackBlack) {
    // Two samples and three centres: the third has nothing to gather and turns black (hue 0, so
    // it sorts first).
    PaletteGenerator& tool = Load(R"(, "Hue": [0.2, 0.8], "Saturation": [1, 1], "Samples": 2)");
    const std::vector<engine::Color> colors = tool.GenerateColors(3);
    ASSERT_EQ(colors.size(), 3U);
    EXPECT_TRUE(IsBlack(colors[0]));
    EXPECT_FALSE(IsBlack(colors[1]));
    EXPECT_FALSE(IsBlack(colors[2]));
}

TEST_F(PaletteGeneratorTest, WithoutIterationsTheCentresAreSampleColours) {
    PaletteGenerator& tool =
        Load(R"(, "Hue": [0, 1], "Saturation": [1, 1], "Value": [1, 1], "Iterations": 0)");
    for (const engine::Color& color : tool.GenerateColors(4)) {
        const glm::vec3 hsv = engine::math::RgbToHsv(color);
        // Averaging would show up here: pure red and pure green give (0.5, 0.5, 0), whose value is
        // only 0.5.
        EXPECT_NEAR(hsv.y, 1.0F, 1e-5F) << "a sample itself, not a mean of several";
        EXPECT_NEAR(hsv.z, 1.0F, 1e-5F);
    }
}

TEST_F(PaletteGeneratorTest, GenerateSwatchesReplacesTheContainersChildren) {
    PaletteGenerator& tool =
        Load(R"(, "SwatchContainer": {"ref": "Tool/Swatches"}, "Clusters": 4)");
    tool.GenerateSwatches();
    const engine::Transform& swatches = engine::FindByName("Swatches")->GetTransform();
    // Four and not five: "Old" must have left the container by the time the call returns, since no
    // frame is stepped in between.
    ASSERT_EQ(swatches.ChildCount(), 4U);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        engine::GameObject& swatch = swatches.GetChild(i).GetGameObject();
        EXPECT_EQ(swatch.Name(), "Swatch " + std::to_string(i));
        ASSERT_NE(swatch.GetComponent<engine::ui::Image>(), nullptr);
        // Child order has to follow the hue order of the colours; equal hues are allowed.
        if (i > 0) {
            EXPECT_LE(HueOf(swatches.GetChild(i - 1)
                                .GetGameObject()
                                .GetComponent<engine::ui::Image>()
                                ->Tint),
                      HueOf(swatch.GetComponent<engine::ui::Image>()->Tint));
        }
    }
}

TEST_F(PaletteGeneratorTest, OutlandishCountsAreCutDownWithAWarning) {
    PaletteGenerator& tool =
        Load(R"(, "Clusters": 2000000000, "Samples": 2000000000, "Iterations": 0)");
    EXPECT_EQ(tool.GenerateColors().size(), static_cast<std::size_t>(PaletteGenerator::MAX_COLORS));
    // One warning for each of the two huge fields. Load itself expects the loader to accept them
    // without any.
    EXPECT_EQ(WarningCount(), 2U);
}

}  // namespace
}  // namespace Pim::Testing
