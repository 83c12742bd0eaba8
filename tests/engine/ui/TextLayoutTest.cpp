/*
 * Checks how a text is broken into lines, placed, measured, shrunk and cut. Each case loads a
 * one-label scene from JSON, so the fields also pass through the content loader, and then reads
 * the draw commands, one per line of text. The table tests may replace the text after loading, and
 * they destroy the canvas at the end of a row so that the next label is alone in the scene. Widths
 * and heights follow from the fixed character size described at the fixture class.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Find.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

// No drawer installs a measure here, so every code point is half the font size wide and lines
// sit 1.2 font sizes apart: at 10 pixels a character is 5 pixels wide and a line 12 tall.
class TextLayoutTest : public testing::UiFixture {
protected:
    // The scene names its components by type name, so the types must be registered before
    // LoadLabel runs.
    TextLayoutTest() { RegisterUiTypes(TypeRegistry::Instance()); }

    // Loads a canvas at scale `scale` on an 800 x 600 screen holding one text "Label" whose
    // rectangle (lower-left pivot, at the canvas's lower-left corner) is `size`, its Text
    // component written as `fields` (JSON members), the way a scene file writes them.
    Text& LoadLabel(const std::string& fields, const glm::vec2& size, const float scale = 1.0F) {
        // `fields` is pasted in as it stands, so it must be one or more JSON members without
        // enclosing braces or a trailing comma. std::to_string writes the numbers in plain decimal
        // form, such as 50.000000, which JSON accepts.
        const std::string scene = R"({"objects": [{"name": "Canvas", "components": [
            {"type": "engine.ui.Canvas", "ScaleMode": "ConstantPixelSize", "ScaleFactor": )" +
                                  std::to_string(scale) + R"(}],
          "children": [{"name": "Label", "components": [
            {"type": "engine.ui.RectTransform", "AnchorMin": [0, 0], "AnchorMax": [0, 0],
             "Pivot": [0, 0], "SizeDelta": [)" +
                                  std::to_string(size.x) + ", " + std::to_string(size.y) +
                                  R"(]},
            {"type": "engine.ui.Text", )" +
                                  fields + R"(}]}]}]})";
        const SceneLoadResult result = LoadSceneFromText(scene, GetEngine().Scenes().ActiveScene());
        EXPECT_TRUE(result.Parsed);
        // Members that the loader warns about fail here, at the cause, and not just later as a
        // wrong layout.
        EXPECT_EQ(result.WarningCount, 0U);
        SetUiScreenSize({800, 600});
        // Looks the label up by type alone, so there must be no other Text alive. This is why the
        // table tests destroy the canvas after each row.
        Text* text = FindObjectOfType<Text>();
        EXPECT_NE(text, nullptr);
        return *text;
    }

    // Keeps just the strings, in drawing order, so a test can compare line breaks without the
    // rectangles.
    static std::vector<std::string> LinesOf(const std::vector<UiDrawCommand>& commands) {
        std::vector<std::string> lines;
        for (const UiDrawCommand& command : commands) {
            lines.push_back(command.Text);
        }
        return lines;
    }
};

TEST_F(TextLayoutTest, WrappingBreaksAtTheLastSpaceThatFitsAndInsideLongWords) {
    struct Row {
        const char* name;
        std::string value;
        bool wrap;
        std::vector<std::string> lines;
    };
    // The label is 50 pixels wide: ten characters at 10 pixels.
    const std::vector<Row> rows = {
        {"words move to the next line whole",
         "the quick brown fox",
         true,
         {"the quick", "brown fox"}},
        {"a word longer than a line breaks between characters",
         "abcdefghijklmnop",
         true,
         {"abcdefghij", "klmnop"}},
        {"the spaces at a break are not drawn", "aaaa        bbbb", true, {"aaaa", "bbbb"}},
        {"a line break starts a new line",
         "one\ntwo three four",
         true,
         {"one", "two three", "four"}},
        {"an empty line stays", "one\n\ntwo", true, {"one", "", "two"}},
        {"without Wrap only a line break breaks",
         "the quick brown fox\nend",
         false,
         {"the quick brown fox", "end"}},
        {"a text that fits is one line", "fits", true, {"fits"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Text& text =
            LoadLabel(std::string(R"("FontSize": 10, "Alignment": "UpperLeft", "Wrap": )") +
                          (row.wrap ? "true" : "false"),
                      {50, 100});
        // Set from code after loading, so the line breaks in the table need no JSON escapes.
        text.Value = row.value;
        EXPECT_EQ(LinesOf(CollectUiDrawCommands()), row.lines);
        // The label's parent is the canvas, so this takes the whole loaded tree away. Left in
        // place, it would add its lines to the next row's commands.
        DestroyImmediate(*text.GetGameObject().Parent());
    }
}

// Each line's record is the whole label rectangle moved up or down, and the drawer aligns the line
// inside it. From the top, the second record sits 12 lower, so its line hangs one pitch further
// down. In the middle, the three lines spread to +12, 0 and -12; on the bottom, the last stays at
// 0 and the others rise by 12 and 24. Line spacing 1.5 makes the pitch 18.
TEST_F(TextLayoutTest, LinesStackByThePitchAndTheBlockSitsByItsAlignment) {
    struct Row {
        const char* name;
        const char* alignment;
        float lineSpacing;
        // The bottom of each line's record rectangle; every record is the label's 100 pixels tall.
        std::vector<float> bottoms;
    };
    // Three lines of 12 pixels in a label 100 tall: the lines' own places are what the drawer
    // gets by placing each one in its record's rectangle by the alignment.
    const std::vector<Row> rows = {
        {"hanging from the top", "UpperLeft", 1.0F, {0, -12, -24}},
        {"split about the middle", "MiddleCenter", 1.0F, {12, 0, -12}},
        {"standing on the bottom", "LowerRight", 1.0F, {24, 12, 0}},
        {"half a line further apart", "UpperLeft", 1.5F, {0, -18, -36}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // In a raw string \n stays a backslash and a letter; the JSON parser turns it into the
        // line break.
        Text& text =
            LoadLabel(std::string(R"("FontSize": 10, "Text": "one\ntwo\nthree", "Alignment": ")") +
                          row.alignment + R"(", "LineSpacing": )" + std::to_string(row.lineSpacing),
                      {50, 100});
        const std::vector<UiDrawCommand> commands = CollectUiDrawCommands();
        // Stops the test on a wrong line count, since the loop below uses the same index for both
        // lists.
        ASSERT_EQ(commands.size(), row.bottoms.size());
        for (std::size_t line = 0; line < commands.size(); ++line) {
            EXPECT_FLOAT_EQ(commands[line].ScreenRect.Min.y, row.bottoms[line]) << line;
            EXPECT_FLOAT_EQ(commands[line].ScreenRect.Size.y, 100);
        }
        DestroyImmediate(*text.GetGameObject().Parent());
    }
}

TEST_F(TextLayoutTest, PreferredSizeIsTheWidestLineAndTheWrappedHeightInCanvasUnits) {
    struct Row {
        const char* name;
        std::string value;
        bool wrap;
        float canvasScale;
        float width;
        float height;
    };
    // At 10 canvas units a character is 5 wide and a line 12 tall, whatever the canvas scale.
    const std::vector<Row> rows = {
        {"one line", "abc", false, 1.0F, 15, 12},
        {"the widest of its lines", "ab\nabcdef\nabc", false, 1.0F, 30, 36},
        {"a wrapped text asks for the unwrapped width and the wrapped height",
         "the quick brown fox", true, 1.0F, 95, 24},
        {"on a canvas at twice the scale, the same in canvas units", "the quick brown fox", true,
         2.0F, 95, 24},
        {"empty", "", false, 1.0F, 0, 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Text& text =
            LoadLabel(std::string(R"("FontSize": 10, "Wrap": )") + (row.wrap ? "true" : "false"),
                      {50, 100}, row.canvasScale);
        text.Value = row.value;
        // The commands are dropped; the call makes the sizes be asked for after a collecting pass
        // has seen the new text.
        CollectUiDrawCommands();
        EXPECT_FLOAT_EQ(text.PreferredWidth(), row.width);
        EXPECT_FLOAT_EQ(text.PreferredHeight(), row.height);
        DestroyImmediate(*text.GetGameObject().Parent());
    }
}

TEST_F(TextLayoutTest, ShrinkTakesTheLargestWholeSizeAtWhichTheBlockFits) {
    struct Row {
        const char* name;
        std::string value;
        bool wrap;
        glm::vec2 box;
        float minFontSize;
        float fontPixels;
        std::vector<std::string> lines;
    };
    // The text's own size is 40 pixels.
    const std::vector<Row> rows = {
        {"a text that fits keeps its size", "ab", false, {100, 60}, 10, 40, {"ab"}},
        {"too wide: the size at which the line fits",
         "abcdefghij",
         false,
         {100, 60},
         10,
         20,
         {"abcdefghij"}},
        {"too tall: the size at which every line fits",
         "ab\ncd\nef",
         false,
         {100, 60},
         10,
         16,
         {"ab", "cd", "ef"}},
        {"wrapping: one line at 14 beats two lines that do not fit at 15",
         "aaaa aaaa aaaa",
         true,
         {100, 30},
         10,
         14,
         {"aaaa aaaa aaaa"}},
        {"wrapping: two lines when they fit",
         "aaaa aaaa aaaa",
         true,
         {100, 40},
         10,
         16,
         {"aaaa aaaa", "aaaa"}},
        {"nothing fits: the smallest size, cut with an ellipsis",
         "abcdefghijklmnopqrstuvwxyz",
         false,
         {40, 20},
         10,
         10,
         {"abcde..."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Text& text = LoadLabel(
            std::string(R"("FontSize": 40, "Overflow": "Shrink", "MinFontSize": )") +
                std::to_string(row.minFontSize) + R"(, "Wrap": )" + (row.wrap ? "true" : "false"),
            row.box);
        text.Value = row.value;
        const std::vector<UiDrawCommand> commands = CollectUiDrawCommands();
        // Guards the access to the first command below.
        ASSERT_FALSE(commands.empty());
        EXPECT_FLOAT_EQ(commands[0].FontSizePixels, row.fontPixels);
        EXPECT_EQ(LinesOf(commands), row.lines);
        DestroyImmediate(*text.GetGameObject().Parent());
    }
}

TEST_F(TextLayoutTest, EllipsisKeepsTheLinesThatFitAndEndsTheLastInDots) {
    // 50 x 30 at 10 pixels: two whole lines of ten characters.
    Text& text = LoadLabel(
        R"("FontSize": 10, "Overflow": "Ellipsis", "Wrap": true, "Alignment": "UpperLeft", "Text": "one two three four five six")",
        {50, 30});
    // Two lines of 12 fit in 30 pixels, a third would need 36. "three four" fills its line
    // exactly, but more text follows, so three of its ten places go to the dots and "three f" is
    // left.
    EXPECT_EQ(LinesOf(CollectUiDrawCommands()),
              (std::vector<std::string>{"one two", "three f..."}));
    // The cut is made for drawing alone; the value keeps the full text.
    EXPECT_EQ(text.Value, "one two three four five six");
}

TEST_F(TextLayoutTest, TheStyleReachesEveryLineRecord) {
    Text& text =
        LoadLabel(R"("FontSize": 10, "Text": "one\ntwo", "FontStyle": "BoldItalic")", {50, 100});
    const std::vector<UiDrawCommand> commands = CollectUiDrawCommands();
    ASSERT_EQ(commands.size(), 2U);
    for (const UiDrawCommand& command : commands) {
        // The style must be on both records, since each line is drawn from its own.
        EXPECT_EQ(command.Style, FontStyle::BoldItalic);
    }
    EXPECT_EQ(text.Style, FontStyle::BoldItalic);
}

}  // namespace
}  // namespace engine::ui
