#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/draw/UiOverlay.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

// A 200 x 100 off-screen frame with the user interface drawn over it (no camera: the frame's
// empty colour, black, shows elsewhere).
class UiOverlayTest : public testing::UiFixture {
protected:
    UiOverlayTest() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        auto offscreen = render::OffscreenTarget::Create(200, 100);
        target = offscreen.get();
        system = std::make_unique<render::RenderSystem>(GetEngine(), std::move(offscreen));
        overlay = std::make_unique<UiOverlay>(*system);
    }
    void TearDown() override {
        overlay.reset();
        system.reset();
        UiFixture::TearDown();
    }

    render::OffscreenTarget* target = nullptr;
    std::unique_ptr<render::RenderSystem> system;
    std::unique_ptr<UiOverlay> overlay;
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

}  // namespace
}  // namespace engine::ui
