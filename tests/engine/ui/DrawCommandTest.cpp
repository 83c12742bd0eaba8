/*
 * Builds small canvases with the UI fixture, collects the draw commands and checks what they
 * record: order, pixel sizes, clip rectangles and text. Elements are laid out in canvas units
 * while the commands are in screen pixels, so expected numbers include the canvas scale. The first
 * test combines two canvases, a clipping panel and a hidden image; the second fills a label with a
 * very long text and checks that the command carries a short, whole-character prefix of it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Utf8.h"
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
    // The image on this canvas is created before the panel and label on the other one, yet its
    // command is expected last, so the sort order outranks the order of creation.
    front.SortOrder = 5;
    MakeImage("OnTop", front, {0, 0}, {0, 0}, {10, 10}).GetComponent<Image>()->SpritePath =
        "sprites/star.png";
    auto& panel = MakeImage("Panel", back, {0, 0}, {0, 0}, {100, 100});
    panel.GetGameObject().AddComponent<ScrollView>();  // its own rectangle clips its children
    auto& label = MakeRect("Label", panel, {0, 0}, {0, 0}, {50, 20});
    auto& text = label.GetGameObject().AddComponent<Text>();
    text.Value = "\xC3\x85sa";
    text.FontSize = 12;
    // An inactive object leaves no command, which is why three are expected although four elements
    // with something to draw are made.
    auto& hidden = MakeImage("Hidden", back, {0, 0}, {0, 0}, {10, 10});
    hidden.GetGameObject().SetActive(false);

    const std::vector<UiDrawCommand> commands = CollectUiDrawCommands();

    ASSERT_EQ(commands.size(), 3U);
    EXPECT_EQ(commands[0].Type, UiDrawCommand::Kind::Rect);
    // 100 canvas units at scale 2 give 200 pixels. The panel clips its children but carries no
    // clip itself.
    EXPECT_EQ(commands[0].ScreenRect, (UiRect{{0, 0}, {200, 200}}));
    EXPECT_FALSE(commands[0].Clip.has_value());
    EXPECT_EQ(commands[1].Type, UiDrawCommand::Kind::Text);
    EXPECT_EQ(commands[1].Text, "\xC3\x85sa");
    EXPECT_FLOAT_EQ(commands[1].FontSizePixels, 24);
    // Asserted rather than expected, because the next line dereferences the optional and that is
    // undefined when it is empty.
    ASSERT_TRUE(commands[1].Clip.has_value());
    // The clip is the panel's rectangle in pixels, not the label's own 50 by 20 units.
    EXPECT_EQ(*commands[1].Clip, (UiRect{{0, 0}, {200, 200}}));
    EXPECT_EQ(commands[2].Type, UiDrawCommand::Kind::Sprite);
    EXPECT_EQ(commands[2].SpritePath, "sprites/star.png");
}

TEST_F(DrawCommandTest, ALongTextIsRecordedAsTheWholeCharactersItsRectangleCanShow) {
    struct Row {
        const char* name;
        std::string unit;  // one character, or one broken byte
    };
    const Row rows[] = {
        {"one-byte letters", "a"},
        {"two-byte letters", "\xC3\x85"},
        {"four-byte emoji", "\xF0\x9F\x98\x80"},
        {"stray continuation bytes", "\x80"},
    };
    Canvas& canvas = MakeCanvas({800, 600});
    auto& label = MakeRect("Label", canvas, {0, 0}, {0, 0}, {240, 84});
    auto& text = label.GetGameObject().AddComponent<Text>();
    text.FontSize = 40;
    text.Overflow = HorizontalOverflow::Clip;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        text.Value.clear();
        // Units of one, two and four bytes all divide 1 MiB evenly, so the text ends at exactly
        // 1048576 bytes and on a whole unit.
        while (text.Value.size() < (std::size_t{1} << 20U)) {
            text.Value += row.unit;
        }

        const std::vector<UiDrawCommand> commands = CollectUiDrawCommands();

        ASSERT_EQ(commands.size(), 1U);
        const std::string& shown = commands[0].Text;
        EXPECT_GT(shown.size(), 10 * row.unit.size());  // more than the ten widest letters fit
        EXPECT_LT(shown.size(), 1000U);
        // A cut inside a character would leave a remainder: 42 bytes of four-byte emoji, for
        // instance, would leave 2.
        EXPECT_EQ(shown.size() % row.unit.size(), 0U);
        // The recorded text has to be a plain prefix of the value, with nothing appended to mark
        // the cut.
        EXPECT_EQ(std::string_view(text.Value).substr(0, shown.size()), shown);
        EXPECT_EQ(text.Value.size() % row.unit.size(), 0U);  // the label's text is left whole
    }
}

}  // namespace
}  // namespace engine::ui
