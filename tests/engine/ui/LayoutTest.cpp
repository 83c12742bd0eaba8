#include <gtest/gtest.h>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PortraitRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, VerticalGroupStacksChildrenFromTheTopWithPaddingAndSpacing) {
    Canvas& canvas = MakeCanvas({800, 600});
    // A 300 x 400 list whose lower-left corner sits at (100, 100).
    auto& list = MakeRect("List", canvas, {0, 0}, {100, 100}, {300, 400});
    auto& group = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
    group.Padding = {10, 20, 5, 0};
    group.Spacing = 4;
    auto& first = MakeRect("First", list, {0.5F, 0.5F}, {0, 0}, {50, 40});
    auto& hidden = MakeRect("Hidden", list, {0.5F, 0.5F}, {0, 0}, {50, 1000});
    hidden.GetGameObject().SetActive(false);
    auto& second = MakeRect("Second", list, {0.5F, 0.5F}, {0, 0}, {50, 60});
    second.Pivot = {0, 0};

    group.Rebuild();

    // Across: the width is the list's less the left and right padding.
    EXPECT_EQ(first.ScreenRect(), (UiRect{{110, 455}, {270, 40}}));
    // The inactive child takes no room; the pivot does not change the place.
    EXPECT_EQ(second.ScreenRect(), (UiRect{{110, 391}, {270, 60}}));
}

TEST_F(LayoutTest, HorizontalGroupFitsItsWidthToTheChildren) {
    Canvas& canvas = MakeCanvas({800, 600});
    auto& row = MakeRect("Row", canvas, {0, 1}, {0, 0}, {0, 100});
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group.Padding = {8, 8, 10, 10};
    group.Spacing = 2;
    group.ControlChildCrossSize = false;
    group.FitContentSize = true;
    auto& a = MakeRect("A", row, {0.5F, 0.5F}, {0, 0}, {30, 20});
    auto& b = MakeRect("B", row, {0.5F, 0.5F}, {0, 0}, {40, 20});

    group.Rebuild();

    EXPECT_FLOAT_EQ(row.Size().x, 8 + 30 + 2 + 40 + 8);
    // Children hang from the top edge, less the top padding.
    EXPECT_EQ(a.ScreenRect(), (UiRect{{8, 570}, {30, 20}}));
    EXPECT_EQ(b.ScreenRect(), (UiRect{{40, 570}, {40, 20}}));
}

TEST_F(LayoutTest, CanvasUpdateFitsNestedGroupsChildrenFirst) {
    Canvas& canvas = MakeCanvas({800, 600});
    auto& outer = MakeRect("Outer", canvas, {0, 1}, {0, 0}, {200, 0});
    auto& outerGroup = outer.GetGameObject().AddComponent<VerticalLayoutGroup>();
    outerGroup.FitContentSize = true;
    auto& inner = MakeRect("Inner", outer, {0.5F, 0.5F}, {0, 0}, {0, 0});
    auto& innerGroup = inner.GetGameObject().AddComponent<VerticalLayoutGroup>();
    innerGroup.FitContentSize = true;
    MakeRect("Entry1", inner, {0.5F, 0.5F}, {0, 0}, {10, 30});
    MakeRect("Entry2", inner, {0.5F, 0.5F}, {0, 0}, {10, 30});
    auto& after = MakeRect("After", outer, {0.5F, 0.5F}, {0, 0}, {10, 10});

    canvas.UpdateLayout();

    EXPECT_FLOAT_EQ(inner.Size().y, 60);
    EXPECT_FLOAT_EQ(outer.Size().y, 70);
    EXPECT_EQ(after.ScreenRect(), (UiRect{{0, 530}, {200, 10}}));
}

// A panel pinned to the top edge that moves to the middle while the screen stands upright. The
// story turns the screen three times; code moves the panel in between.
TEST_F(LayoutTest, APortraitRectSwapsItsSetWhenTheCanvasTurnsAndKeepsEachSetsChanges) {
    Canvas& canvas = MakeCanvas({800, 600});
    auto& panel = MakeRect("Panel", canvas, {0.5F, 1.0F}, {0, -10}, {400, 100});
    auto& portrait = panel.GetGameObject().AddComponent<PortraitRect>();
    portrait.AnchorMin = {0.5F, 0.5F};
    portrait.AnchorMax = {0.5F, 0.5F};
    portrait.SizeDelta = {300, 200};  // pivot and position left unset: kept from landscape

    canvas.UpdateLayout();
    EXPECT_EQ(panel.ScreenRect(), (UiRect{{200, 490}, {400, 100}})) << "landscape as laid out";

    canvas.SetScreenSize({600, 800});
    canvas.UpdateLayout();
    // Middle anchor (300, 400), the top-edge pivot and the 10 below it carried over.
    EXPECT_EQ(panel.ScreenRect(), (UiRect{{150, 190}, {300, 200}})) << "upright";
    panel.AnchoredPosition.y = -50;  // moved while upright

    canvas.SetScreenSize({800, 600});
    canvas.UpdateLayout();
    EXPECT_EQ(panel.ScreenRect(), (UiRect{{200, 490}, {400, 100}})) << "landscape as it was";
    panel.SizeDelta.x = 500;  // resized in landscape
    canvas.UpdateLayout();
    EXPECT_EQ(panel.ScreenRect(), (UiRect{{150, 490}, {500, 100}}));

    canvas.SetScreenSize({600, 800});
    canvas.UpdateLayout();
    EXPECT_EQ(panel.ScreenRect(), (UiRect{{150, 150}, {300, 200}})) << "upright, still moved";
    canvas.SetScreenSize({800, 600});
    canvas.UpdateLayout();
    EXPECT_EQ(panel.ScreenRect(), (UiRect{{150, 490}, {500, 100}})) << "landscape, still resized";
}

}  // namespace
}  // namespace engine::ui
