/*
 * Checks what a text hands to the drawer when it is too long for its rectangle, and how an input
 * field edits its text at the caret. Both tests read the draw commands of a Text instead of
 * pixels. In the editing test, taps and keys go through the event system to the focused field,
 * which shows its text and caret through the label it is linked to. The expected numbers rest on
 * the fixed character width described at the fixture class.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Utf8.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

// No drawer installs a measure here, so every code point is half the font size wide: at 20
// pixels, ten characters fill a 100-pixel label.
class TextEditingTest : public UiFixture {
public:
    // Asks one text directly for its commands, with its current screen rectangle. The caller sees
    // the text's own record first and, when there is a caret, a rectangle after it.
    static std::vector<UiDrawCommand> CommandsOf(Text& text) {
        std::vector<UiDrawCommand> out;
        text.AppendDrawCommands(text.Rect()->ScreenRect(), std::nullopt, out);
        return out;
    }
};

TEST_F(TextEditingTest, EllipsisAndShrinkFitALongTextToItsRectangle) {
    struct Row {
        const char* name;
        HorizontalOverflow overflow;
        std::string value;
        float minFontSize;
        std::string shown;
        float fontPixels;
    };
    const std::string fifteen = "ABCDEFGHIJKLMNO";
    const std::string forty(40, 'W');
    // At 20 pixels ten characters fit, so the ellipsis leaves seven letters and three dots.
    // Shrinking fifteen letters stops at 13, where they take 15 * 6.5 = 97.5 pixels; at 14 they
    // would take 105. Forty letters do not fit even at the smallest size 10, where twenty
    // characters of 5 pixels fit: seventeen and the dots. Letters are counted as code points, so a
    // cut never splits the two bytes of one.
    const std::vector<Row> rows = {
        {"a short text is left alone", HorizontalOverflow::Ellipsis, "Bo", 12, "Bo", 20},
        {"ellipsis cuts where the dots still fit", HorizontalOverflow::Ellipsis, fifteen, 12,
         "ABCDEFG...", 20},
        {"shrink draws smaller when that is enough", HorizontalOverflow::Shrink, fifteen, 6,
         fifteen, 13},
        {"shrink stops at the smallest size, then cuts", HorizontalOverflow::Shrink, forty, 10,
         std::string(17, 'W') + "...", 10},
        {"a letter of two bytes is cut whole", HorizontalOverflow::Ellipsis,
         "\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85",
         12, "\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85...", 20},
        {"clip keeps the whole line for the drawer to cut", HorizontalOverflow::Clip, fifteen, 12,
         fifteen, 20},
    };
    Canvas& canvas = MakeCanvas();
    auto& text =
        MakeRect("Name", canvas, {0, 0}, {0, 0}, {100, 40}).GetGameObject().AddComponent<Text>();
    text.FontSize = 20;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One label serves all the rows, so every field that differs between rows must be set
        // again here.
        text.Value = row.value;
        text.Overflow = row.overflow;
        text.MinFontSize = row.minFontSize;
        const std::vector<UiDrawCommand> commands = CommandsOf(text);
        ASSERT_EQ(commands.size(), 1U);
        EXPECT_EQ(commands[0].Text, row.shown);
        EXPECT_FLOAT_EQ(commands[0].FontSizePixels, row.fontPixels);
        // The clip row is left out because its fifteen letters take 150 pixels and are meant to
        // run past the label.
        if (row.overflow != HorizontalOverflow::Clip) {
            EXPECT_EQ(commands[0].Overflow, HorizontalOverflow::Clip) << "the drawer clips too";
            EXPECT_LE(MeasureTextWidth(commands[0].Text, commands[0].FontSizePixels), 100.0F);
        }
        EXPECT_EQ(text.Value, row.value) << "the text itself stays whole";
    }
}

TEST_F(TextEditingTest, TypingGoesWhereTheCaretIsAndATapMovesTheCaret) {
    Canvas& canvas = MakeCanvas();
    EventSystem& events = MakeEventSystem();
    auto& box = MakeImage("Field", canvas, {0, 0}, {100, 100}, {200, 40});
    auto& field = box.GetGameObject().AddComponent<InputField>();
    auto& label = MakeRect("Text", box, {0.5F, 0.5F}, {0, 0}, {200, 40});
    auto& text = label.GetGameObject().AddComponent<Text>();
    text.FontSize = 20;
    // Links the field to the label that shows it; the commands of this label are where caretX
    // finds the caret.
    field.TextComponent = &text;
    field.SetText("abcd");
    // "abcd" is 40 pixels wide, centred in 100..300: it starts at 180, each letter 10 wide.
    auto caretX = [&]() -> std::optional<float> {
        const std::vector<UiDrawCommand> commands = CommandsOf(text);
        if (commands.size() < 2) {
            return std::nullopt;
        }
        EXPECT_EQ(commands[1].Type, UiDrawCommand::Kind::Rect);
        EXPECT_GE(commands[1].ScreenRect.Size.y, 20.0F) << "as tall as the font";
        return commands[1].ScreenRect.Min.x;
    };
    EXPECT_EQ(caretX(), std::nullopt) << "no caret without the focus";

    // The letter boundaries lie at 180, 190, 200 and so on; 193 is nearest to 190, so the caret
    // goes to index 1.
    Tap(events, {193, 120});  // a little right of the boundary after "a"
    ASSERT_TRUE(field.IsFocused());
    EXPECT_EQ(field.CaretIndex(), 1U);
    EXPECT_EQ(caretX(), 190.0F);

    struct Step {
        const char* name;
        const char* typed;  // or else `presses` of `key`
        UiKey key;
        int presses;
        std::string text;
        std::size_t caret;
    };
    // The steps build on one another, so their order matters. The caret counts letters, not bytes:
    // after the two-byte letter goes in at 1, it stands at 2 and not at 3.
    const Step story[] = {
        {"typed text goes in at the caret", "\xC3\x85", UiKey::Left, 0,
         "a\xC3\x85"
         "bcd",
         2},
        {"left moves back one letter", nullptr, UiKey::Left, 1,
         "a\xC3\x85"
         "bcd",
         1},
        {"backspace takes the letter before", nullptr, UiKey::Backspace, 1,
         "\xC3\x85"
         "bcd",
         0},
        {"backspace at the start does nothing", nullptr, UiKey::Backspace, 1,
         "\xC3\x85"
         "bcd",
         0},
        {"delete takes the letter after", nullptr, UiKey::Delete, 1, "bcd", 0},
        {"right moves on", nullptr, UiKey::Right, 1, "bcd", 1},
        {"right stops at the end", nullptr, UiKey::Right, 5, "bcd", 3},
    };
    for (const Step& step : story) {
        SCOPED_TRACE(step.name);
        // A typing step has zero presses, so the loop below does nothing and the key in its row is
        // a mere filler.
        if (step.typed != nullptr) {
            events.InsertText(step.typed);
        }
        for (int press = 0; press < step.presses; ++press) {
            events.KeyDown(step.key);
        }
        EXPECT_EQ(field.GetText(), step.text);
        EXPECT_EQ(field.CaretIndex(), step.caret);
    }
    // "bcd" is 30 wide from 185; the caret after it sits at its end.
    EXPECT_EQ(caretX(), 215.0F);

    Tap(events, {20, 20});  // elsewhere: the focus and the caret go
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(caretX(), std::nullopt);
}

}  // namespace
}  // namespace engine::ui
