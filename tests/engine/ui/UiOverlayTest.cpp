#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCache.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/draw/UiOverlay.h"
#include "tests/engine/ui/UiDrawFixture.h"

namespace engine::ui {
namespace {

// A 200 x 100 off-screen frame with the user interface drawn over it (no camera: the frame's
// empty colour, black, shows elsewhere).
class UiOverlayTest : public testing::UiDrawFixture {
protected:
    // Screen pixels above `red` (0..255) in the frame, counted inside and outside `box` (columns
    // and rows of the image, counted from the top: x, y, width, height).
    struct LitPixels {
        int Inside = 0;
        int Outside = 0;
        int InsideLeftTenth = 0;  // the tenth of the box at its left edge
    };
    LitPixels CountLit(const int x, const int y, const int width, const int height) {
        LitPixels lit;
        for (int row = 0; row < 100; ++row) {
            for (int column = 0; column < 200; ++column) {
                if (target->ReadPixel(column, row).R <= 100) {
                    continue;
                }
                const bool inside =
                    column >= x && column < x + width && row >= y && row < y + height;
                (inside ? lit.Inside : lit.Outside) += 1;
                if (inside && column < x + width / 10) {
                    lit.InsideLeftTenth += 1;
                }
            }
        }
        return lit;
    }

    UiOverlayTest() : UiDrawFixture(200, 100) {}
};

TEST_F(UiOverlayTest, RectanglesLandWhereTheirScreenRectsAre) {
    Canvas& canvas = MakeCanvas({1, 1});  // the overlay tells it the real size
    // Lower-left 20 x 10 at (10, 10): rows 80..89 counted from the top.
    MakeImage("Red", canvas, {0, 0}, {10, 10}, {20, 10}).GetComponent<Image>()->Tint = Color::Red();
    // The upper-right corner, green, half transparent over black.
    MakeImage("Green", canvas, {1, 1}, {0, 0}, {20, 20}).GetComponent<Image>()->Tint =
        Color(0, 1, 0, 0.5F);

    Step();

    EXPECT_EQ(target->ReadPixel(15, 85), (render::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(target->ReadPixel(15, 75).R, 0);  // above the red one
    EXPECT_EQ(target->ReadPixel(195, 5).G, 128);
    EXPECT_EQ(target->ReadPixel(175, 5).G, 0);
}

// A camera's picture (red in its upper-left quarter, blue elsewhere) on an image that covers the
// frame, whole or in part by the image's uv rectangle.
TEST_F(UiOverlayTest, AnImageShowsTheUvRectangleOfACamerasPicture) {
    render::RegisterRenderTypes(TypeRegistry::Instance());
    GameObject& eye = GameObject::Create("Board camera");
    eye.GetTransform().SetPosition({0, 0, -10});
    auto& camera = eye.AddComponent<render::Camera>();
    camera.TargetTexture = "board";
    camera.TargetSize = {64, 64};
    camera.BackgroundColor = Color::Blue();
    GameObject& quarter = GameObject::Create("Upper-left quarter");
    quarter.GetTransform().SetPosition({-2.5F, 2.5F, 0});
    auto& shape = quarter.AddComponent<render::ShapeRenderer>();
    shape.Size = {5, 5};
    shape.Color = Color::Red();
    Canvas& canvas = MakeCanvas({1, 1});
    Image& image = *MakeImage("Board", canvas, {0, 0}, {0, 0}, {200, 100}).GetComponent<Image>();
    image.SpritePath = "camera:board";
    constexpr render::Pixel RED{255, 0, 0, 255};
    constexpr render::Pixel BLUE{0, 0, 255, 255};
    struct Row {
        const char* name;
        glm::vec4 uvRect;
        render::Pixel upperLeft;  // of the frame
        render::Pixel lowerLeft;
    };
    const Row rows[] = {
        {"the whole picture", {0, 0, 1, 1}, RED, BLUE},
        {"its upper half", {0, 0.5F, 1, 0.5F}, RED, RED},
        {"its right half", {0.5F, 0, 0.5F, 1}, BLUE, BLUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        image.UvRect = row.uvRect;
        Step();
        EXPECT_EQ(target->ReadPixel(40, 25), row.upperLeft);
        EXPECT_EQ(target->ReadPixel(40, 75), row.lowerLeft);
    }
    EXPECT_EQ(ErrorCount() + WarningCount(), 0U);
}

TEST_F(UiOverlayTest, TextIsDrawnInsideItsRectangle) {
    Canvas& canvas = MakeCanvas({1, 1});
    auto& label = MakeRect("Label", canvas, {0, 0}, {0, 0}, {100, 40});
    auto& text = label.GetGameObject().AddComponent<Text>();
    text.Value = "\xC3\x85sa";
    text.FontSize = 30;
    text.Tint = Color::White();

    Step();

    int lit = 0;
    int litOutside = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (target->ReadPixel(x, y).R > 100) {
                (x < 100 && y >= 60 ? lit : litOutside) += 1;
            }
        }
    }
    EXPECT_GT(lit, 20);
    EXPECT_EQ(litOutside, 0);
}

TEST_F(UiOverlayTest, AClippedTextTooWideForItsRectangleShowsItsStartInsideIt) {
    Canvas& canvas = MakeCanvas({1, 1});
    // Columns 50..149, rows 30..69 of the frame.
    auto& label = MakeRect("Label", canvas, {0, 0}, {50, 30}, {100, 40});
    auto& text = label.GetGameObject().AddComponent<Text>();
    text.Value = std::string(200, 'W');
    text.FontSize = 30;
    text.Tint = Color::White();

    Step();
    const LitPixels overflowing = CountLit(50, 30, 100, 40);
    text.Overflow = HorizontalOverflow::Clip;
    Step();
    const LitPixels clipped = CountLit(50, 30, 100, 40);

    EXPECT_GT(overflowing.Outside, 100);  // the default runs past both sides
    EXPECT_EQ(clipped.Outside, 0);
    EXPECT_GT(clipped.Inside, 500);
    EXPECT_GT(clipped.InsideLeftTenth, 20);  // the first letter sits at the left edge
}

TEST_F(UiOverlayTest, NamesOfMegabytesDrawWithOneSmallRenderAndNoWarning) {
    struct Row {
        const char* name;
        std::size_t bytes;
        HorizontalOverflow overflow;
        char letter;  // one per row, so no row finds another's image in the cache
    };
    const Row rows[] = {
        {"a megabyte, clipped", std::size_t{1} << 20U, HorizontalOverflow::Clip, 'm'},
        {"twenty megabytes, clipped", std::size_t{20} << 20U, HorizontalOverflow::Clip, 'i'},
        {"a megabyte, overflowing", std::size_t{1} << 20U, HorizontalOverflow::Overflow, 'W'},
    };
    Canvas& canvas = MakeCanvas({1, 1});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The profile tile's label: 240 x 84 at 40 pixels.
        auto& label = MakeRect("Label", canvas, {0, 0}, {0, 0}, {240, 84});
        auto& text = label.GetGameObject().AddComponent<Text>();
        text.Value = std::string(row.bytes, row.letter);
        text.FontSize = 40;
        text.Overflow = row.overflow;
        const render::DrawCache::TextRenderCounts before = target->Cache().TextRenders();

        Step(3);

        EXPECT_EQ(target->Cache().TextRenders().Renders - before.Renders, 1U);
        EXPECT_LT(target->Cache().TextRenders().Bytes - before.Bytes, 1000U);
        EXPECT_EQ(text.Value.size(), row.bytes);
        EXPECT_EQ(ErrorCount() + WarningCount(), 0U);
        DestroyImmediate(label.GetGameObject());
    }
}

// The same word in each style, white on black: bold lays down more ink, italic leans its ink to
// the right towards the top, and the measure the overlay installs widens a bold word.
TEST_F(UiOverlayTest, BoldAndItalicAreDrawnFromTheOneFont) {
    struct Ink {
        long Total = 0;
        // How far right the ink of the upper half lies from the ink of the lower half, pixels.
        float Lean = 0.0F;
        int Left = 200;
        int Right = -1;
        std::vector<std::uint8_t> Pixels;
    };
    const auto inkOf = [&] {
        Ink ink;
        double upperX = 0.0;
        double upperWeight = 0.0;
        double lowerX = 0.0;
        double lowerWeight = 0.0;
        int top = 100;
        int bottom = -1;
        for (int row = 0; row < 100; ++row) {
            for (int column = 0; column < 200; ++column) {
                if (target->ReadPixel(column, row).R > 0) {
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                    ink.Left = std::min(ink.Left, column);
                    ink.Right = std::max(ink.Right, column + 1);
                }
            }
        }
        const int middle = (top + bottom) / 2;
        for (int row = 0; row < 100; ++row) {
            for (int column = 0; column < 200; ++column) {
                const int value = target->ReadPixel(column, row).R;
                ink.Pixels.push_back(static_cast<std::uint8_t>(value));
                ink.Total += value;
                (row < middle ? upperX : lowerX) += static_cast<double>(column) * value;
                (row < middle ? upperWeight : lowerWeight) += value;
            }
        }
        if (upperWeight > 0.0 && lowerWeight > 0.0) {
            ink.Lean = static_cast<float>(upperX / upperWeight - lowerX / lowerWeight);
        }
        return ink;
    };
    Canvas& canvas = MakeCanvas({1, 1});
    auto& text =
        MakeRect("Label", canvas, {0, 0}, {0, 0}, {200, 100}).GetGameObject().AddComponent<Text>();
    text.Value = "Hill";
    text.FontSize = 48;
    text.Tint = Color::White();
    const FontStyle styles[] = {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic,
                                FontStyle::BoldItalic};
    std::vector<Ink> inks;
    for (const FontStyle style : styles) {
        text.Style = style;
        Step();
        inks.push_back(inkOf());
    }
    const Ink& normal = inks[0];
    const Ink& bold = inks[1];
    const Ink& italic = inks[2];
    const Ink& boldItalic = inks[3];
    ASSERT_GT(normal.Total, 0);
    EXPECT_GT(bold.Total, normal.Total * 11 / 10);
    EXPECT_GT(boldItalic.Total, italic.Total * 11 / 10);
    EXPECT_NEAR(bold.Lean, normal.Lean, 1.0F);
    EXPECT_GT(italic.Lean, normal.Lean + 3.0F);
    EXPECT_GT(boldItalic.Lean, bold.Lean + 3.0F);
    for (std::size_t a = 0; a < inks.size(); ++a) {
        for (std::size_t b = a + 1; b < inks.size(); ++b) {
            EXPECT_NE(inks[a].Pixels, inks[b].Pixels) << a << " and " << b;
        }
    }
    for (std::size_t at = 0; at < inks.size(); ++at) {
        // What fitting and carets measure covers all the ink, and no more than the letters'
        // side bearings besides.
        const auto inkWidth = static_cast<float>(inks[at].Right - inks[at].Left);
        const float measured = MeasureTextWidth("Hill", 48, styles[at]);
        EXPECT_GE(measured, inkWidth) << at;
        EXPECT_LE(measured, inkWidth + 12.0F) << at;
    }
    EXPECT_EQ(ErrorCount() + WarningCount(), 0U);
}

}  // namespace
}  // namespace engine::ui
