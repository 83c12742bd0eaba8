#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

class DrawCommandTest : public UiFixture {};

TEST_F(DrawCommandTest, RecordsComeInDrawOrderWithSizesInPixelsAndClips) {
    Canvas& back = MakeCanvas({800, 600}, 2.0F);
    Canvas& front = MakeCanvas({800, 600}, 2.0F);
    front.SortOrder = 5;
    MakeImage("OnTop", front, {0, 0}, {0, 0}, {10, 10}).GetComponent<Image>()->SpritePath =
        "sprites/star.png";
    auto& panel = MakeImage("Panel", back, {0, 0}, {0, 0}, {100, 100});
    panel.GetGameObject().AddComponent<ScrollView>();  // its own rectangle clips its children
    auto& label = MakeRect("Label", panel, {0, 0}, {0, 0}, {50, 20});
    auto& text = label.GetGameObject().AddComponent<Text>();
    text.Value = "\xC3\x85sa";
    text.FontSize = 12;
    auto& hidden = MakeImage("Hidden", back, {0, 0}, {0, 0}, {10, 10});
    hidden.GetGameObject().SetActive(false);

    const std::vector<UiDrawCommand> commands = CollectUiDrawCommands();

    ASSERT_EQ(commands.size(), 3U);
    EXPECT_EQ(commands[0].Type, UiDrawCommand::Kind::Rect);
    EXPECT_EQ(commands[0].ScreenRect, (UiRect{{0, 0}, {200, 200}}));
    EXPECT_FALSE(commands[0].Clip.has_value());
    EXPECT_EQ(commands[1].Type, UiDrawCommand::Kind::Text);
    EXPECT_EQ(commands[1].Text, "\xC3\x85sa");
    EXPECT_FLOAT_EQ(commands[1].FontSizePixels, 24);
    ASSERT_TRUE(commands[1].Clip.has_value());
    EXPECT_EQ(*commands[1].Clip, (UiRect{{0, 0}, {200, 200}}));
    EXPECT_EQ(commands[2].Type, UiDrawCommand::Kind::Sprite);
    EXPECT_EQ(commands[2].SpritePath, "sprites/star.png");
}

}  // namespace
}  // namespace engine::ui
