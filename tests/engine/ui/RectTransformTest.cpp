/*
 * Checks how anchors, pivot, position and size delta turn into screen pixels, and how moves of the
 * transform flow back into the anchored position. The tests build a canvas and rectangles through
 * the fixture, set fields directly, and read the outcome from ScreenRect, GetWorldCorners or the
 * fields left by Sync. The two table tests make a canvas for each row and destroy it before the
 * next. Expected values are in screen pixels with the origin at the lower left, except where a
 * field is in canvas units.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

class RectTransformTest : public UiFixture {};

// Allows a thousandth of a pixel per number, because scales and rotations in floating point need
// not land on the exact value. A failure is reported at these lines, so the table tests name their
// row with SCOPED_TRACE.
void ExpectRect(const UiRect& actual, const UiRect& expected) {
    EXPECT_NEAR(actual.Min.x, expected.Min.x, 1e-3F);
    EXPECT_NEAR(actual.Min.y, expected.Min.y, 1e-3F);
    EXPECT_NEAR(actual.Size.x, expected.Size.x, 1e-3F);
    EXPECT_NEAR(actual.Size.y, expected.Size.y, 1e-3F);
}

// Screen 800 x 600 under a canvas of the given scale; a parent panel (anchors and pivot at the
// centre, 400 x 300) holds the rectangle under test.
TEST_F(RectTransformTest, ScreenRectFollowsAnchorsPivotNestingAndScale) {
    struct Row {
        const char* name;
        float canvasScale;
        bool nested;  // under the 400 x 300 panel, else straight under the canvas
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        UiRect expected;  // screen pixels
    };
    // The anchors pick points of the parent, the size delta adds to the span between them, and the
    // pivot is the point of the rectangle that the position places. Upper-right row: the anchor
    // (800, 600) plus (-10, -20) puts the upper-right corner at (790, 580), and taking off 100 x
    // 50 gives (690, 530). Margin row: 800 - 40 leaves 760, centred, so 20 on either side. The
    // nested panel covers (200, 150) to (600, 450), so its right half starts at x 400 and is 200
    // wide.
    const Row rows[] = {
        {"point at centre",
         1,
         false,
         {0.5F, 0.5F},
         {0.5F, 0.5F},
         {0.5F, 0.5F},
         {0, 0},
         {100, 50},
         {{350, 275}, {100, 50}}},
        {"point at lower-left, pivot lower-left",
         1,
         false,
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {{10, 20}, {100, 50}}},
        {"point at upper-right, pivot upper-right",
         1,
         false,
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {{690, 530}, {100, 50}}},
        {"stretched fills the parent",
         1,
         false,
         {0, 0},
         {1, 1},
         {0.5F, 0.5F},
         {0, 0},
         {0, 0},
         {{0, 0}, {800, 600}}},
        {"stretched with a margin of 20",
         1,
         false,
         {0, 0},
         {1, 1},
         {0.5F, 0.5F},
         {0, 0},
         {-40, -40},
         {{20, 20}, {760, 560}}},
        {"top strip stretched across",
         1,
         false,
         {0, 1},
         {1, 1},
         {0.5F, 1},
         {0, 0},
         {0, 80},
         {{0, 520}, {800, 80}}},
        {"nested, point at parent's corner",
         1,
         true,
         {0, 0},
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 10},
         {{200, 150}, {10, 10}}},
        {"nested, stretched half",
         1,
         true,
         {0.5F, 0},
         {1, 1},
         {0, 0},
         {0, 0},
         {0, 0},
         {{400, 150}, {200, 300}}},
        {"canvas scale 2 doubles sizes and offsets",
         2,
         false,
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {{20, 40}, {200, 100}}},
        {"canvas scale 2, stretched still fills",
         2,
         false,
         {0, 0},
         {1, 1},
         {0, 0},
         {0, 0},
         {0, 0},
         {{0, 0}, {800, 600}}},
        {"canvas scale 2, nested panel scales too",
         2,
         true,
         {1, 1},
         {1, 1},
         {1, 1},
         {0, 0},
         {10, 10},
         {{580, 430}, {20, 20}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas& canvas = MakeCanvas({800, 600}, row.canvasScale);
        Component* parent = &canvas;
        if (row.nested) {
            // Divided by the scale so that the panel covers 400 x 300 pixels in every nested row:
            // at scale 2 it is 200 x 150 canvas units. That keeps its upper-right corner at (600,
            // 450), from which the 20-pixel rectangle starts at (580, 430).
            parent = &MakeRect("Panel", canvas, {0.5F, 0.5F}, {0, 0},
                               {400 / row.canvasScale, 300 / row.canvasScale});
        }
        auto& rect = MakeRect("Rect", *parent, {0, 0}, row.position, row.sizeDelta);
        // MakeRect takes a single anchor point, so the stretched rows need both anchors set here,
        // before ScreenRect is read.
        rect.AnchorMin = row.anchorMin;
        rect.AnchorMax = row.anchorMax;
        rect.Pivot = row.pivot;
        ExpectRect(rect.ScreenRect(), row.expected);
        DestroyImmediate(canvas.GetGameObject());
    }
}

// With match 0.5 the width ratio 2 and the height ratio 1 blend to the square root of 2 * 1, about
// 1.41421. A plain average would give 1.5, so the last row tells the two apart.
TEST_F(RectTransformTest, ScaleWithScreenSizeBlendsWidthAndHeight) {
    struct Row {
        const char* name;
        glm::vec2 screen;
        float match;
        float expectedScale;
    };
    const Row rows[] = {
        {"reference size", {1280, 720}, 0.5F, 1.0F},
        {"twice as large", {2560, 1440}, 0.5F, 2.0F},
        {"wider screen, match width", {2560, 720}, 0.0F, 2.0F},
        {"wider screen, match height", {2560, 720}, 1.0F, 1.0F},
        {"wider screen, geometric mean", {2560, 720}, 0.5F, 1.41421F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas& canvas = MakeCanvas(row.screen);
        canvas.ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
        canvas.ReferenceResolution = {1280, 720};
        canvas.MatchWidthOrHeight = row.match;
        EXPECT_NEAR(canvas.Scale(), row.expectedScale, 1e-4F);
        // The canvas always spans the screen.
        ExpectRect(canvas.GetComponent<RectTransform>()->ScreenRect(), {{0, 0}, row.screen});
        DestroyImmediate(canvas.GetGameObject());
    }
}

TEST_F(RectTransformTest, WorldCornersFollowTheTransformScaleAndRotation) {
    Canvas& canvas = MakeCanvas();
    auto& rect = MakeRect("Button", canvas, {0.5F, 0.5F}, {0, 0}, {100, 50});
    rect.GetTransform().SetLocalScale({2, 2, 1});
    // The scale works about the pivot at (400, 300): 100 x 50 doubles to 200 x 100 and the
    // lower-left corner moves out to (300, 250).
    ExpectRect(rect.ScreenRect(), {{300, 250}, {200, 100}});

    // Back to scale 1, so that the corner below shows the rotation alone.
    rect.GetTransform().SetLocalScale({1, 1, 1});
    rect.GetTransform().SetLocalEulerAngles({0, 0, 90});
    const auto corners = rect.GetWorldCorners();
    // Lower-left (-50, -25) turned a quarter about the centre lands at (+25, -50).
    EXPECT_NEAR(corners[0].x, 425, 1e-3F);
    EXPECT_NEAR(corners[0].y, 250, 1e-3F);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas();
    auto& rect = MakeRect("Knob", canvas, {0, 0}, {10, 10}, {20, 20});
    // Places the transform from the anchored position first. The local position read next is then
    // a settled one, and the second Sync sees just the 30 added to it: 10 + 30 = 40.
    rect.Sync();
    glm::vec3 local = rect.GetTransform().LocalPosition();
    local.x += 30;
    rect.GetTransform().SetLocalPosition(local);
    rect.Sync();
    EXPECT_EQ(rect.AnchoredPosition, glm::vec2(40, 10));
    // A later change of the parent's size does not count as a move.
    canvas.SetScreenSize({1000, 600});
    // Local positions count from the canvas centre, which goes from x 400 to 500 here. The knob's
    // local x therefore has to change although it stays 40 pixels from the left edge; taking that
    // for a move would spoil the anchored position.
    ExpectRect(rect.ScreenRect(), {{40, 10}, {20, 20}});

    // New anchors and a new local position together: the object lands on that position.
    rect.SetAnchorsAndPivot({0.5F, 0.5F});
    rect.GetTransform().SetLocalPosition({-100, 50, 0});
    // The centre is now (500, 300), so the local position puts the middle at (400, 350) and the
    // corner 10 less each way. With anchors and pivot at the centre, the anchored position equals
    // the local one.
    ExpectRect(rect.ScreenRect(), {{390, 340}, {20, 20}});
    EXPECT_EQ(rect.AnchoredPosition, glm::vec2(-100, 50));
}

// The two expected pairs are alike by chance of the numbers: the size is 800 x 600 divided by the
// scale 2, while the position is the middle of the screen in pixels.
TEST_F(RectTransformTest, CanvasSizeDeltaIsItsSizeInCanvasUnits) {
    Canvas& canvas = MakeCanvas({800, 600}, 2.0F);
    auto& rect = *canvas.GetComponent<RectTransform>();
    rect.Sync();
    EXPECT_EQ(rect.SizeDelta, glm::vec2(400, 300));
    EXPECT_EQ(rect.GetTransform().Position(), glm::vec3(400, 300, 0));
}

}  // namespace
}  // namespace engine::ui
