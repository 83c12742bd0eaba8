#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::render {
namespace {

constexpr int BOARD_LAYER = 8;

// A board camera far off at x = 100 draws only its own layer into the 100 x 100 picture "board":
// a red square over the upper-left quarter of its view, on blue. The screen's camera leaves that
// layer out and shows the picture through a 4 x 4 unit sprite at the origin.
class RenderTexture : public testing::RenderFixture {
protected:
    RenderTexture() {
        Camera& screen = MakeCamera();
        screen.CullingMask = ~(1U << BOARD_LAYER);
        board = &MakeCamera({100.0f, 0.0f, -10.0f});
        board->TargetTexture = "board";
        board->TargetSize = {100.0f, 100.0f};
        board->CullingMask = 1U << BOARD_LAYER;
        board->BackgroundColor = Color::Blue();
        ShapeRenderer& square =
            MakeRect("On the board", {97.5f, 2.5f, 0.0f}, Color::Red(), {5.0f, 5.0f});
        square.GetGameObject().SetLayer(BOARD_LAYER);
        GameObject& shown = GameObject::Create("Board on screen");
        SpriteRenderer& sprite = shown.AddComponent<SpriteRenderer>();
        sprite.Sprite = "camera:board";
        sprite.Size = {4.0f, 4.0f};
    }

    Camera* board = nullptr;
};

TEST_F(RenderTexture, ACameraDrawsIntoAPictureASpriteShowsUprightAndNotOnTheScreen) {
    Step();

    const ExpectedPixel rows[] = {
        {"the picture's upper-left quarter", {-1.0f, 1.0f}, testing::RED},
        {"its upper-right quarter", {1.0f, 1.0f}, testing::BLUE},
        {"its lower-left quarter", {-1.0f, -1.0f}, testing::BLUE},
        {"beside the sprite: the board camera drew nothing on the screen",
         {5.0f, 0.0f},
         testing::BLACK},
    };
    ExpectPixels(rows);
    EXPECT_EQ(ErrorCount() + WarningCount(), 0U);
}

TEST_F(RenderTexture, ThePictureFollowsTheBoardFrameByFrame) {
    Step();
    EXPECT_EQ(At(-1.0f, 1.0f), testing::RED);

    board->BackgroundColor = Color::Green();
    board->TargetSize = {64.0f, 32.0f};  // a new size makes the picture again
    Step();

    EXPECT_EQ(At(1.0f, 1.0f), testing::GREEN);
    EXPECT_EQ(At(1.0f, -1.0f), testing::GREEN);
}

}  // namespace
}  // namespace engine::render
