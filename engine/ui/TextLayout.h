#pragma once

// Internal: how a text's block of lines is laid out in screen pixels, for Text's draw records,
// its caret and its preferred size.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/FontStyle.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/UiRect.h"

namespace engine::ui::detail {

// What a block is laid out from. Pixels are screen pixels.
struct TextLayoutInput {
    std::string_view Value;
    UiRect Box;
    // How far a text that overflows its rectangle can still show.
    glm::vec2 ScreenSize{0.0F};
    float FontPixels = 0.0F;
    // Shrink goes no smaller than this.
    float SmallestFontPixels = 1.0F;
    TextAlignment Alignment = TextAlignment::MiddleCenter;
    HorizontalOverflow Overflow = HorizontalOverflow::Overflow;
    bool Wrap = false;
    float LineSpacing = 1.0F;
    FontStyle Style = FontStyle::Normal;
};

// Whether the lines' widths and starts are measured. The drawer places a line by itself, so
// only a caret, a tap and the preferred size need to know where a line went; a text that wraps
// or fits itself to its rectangle is measured either way.
enum class TextPlacement { LeftToDrawer, Measured };

struct TextLine {
    // What is drawn: the start of Value's line that can show, perhaps ended in "...".
    std::string Shown;
    // Where the line starts in Value, in code points.
    std::size_t FirstCodePoint = 0;
    // Measured: the shown line's width and its left end, screen pixels.
    float Width = 0.0F;
    float StartX = 0.0F;
    // The text's rectangle moved up or down by whole line pitches, so that placing the line in
    // it by the block's alignment puts the line where it belongs in the block.
    UiRect Slot;
};

struct TextBlock {
    std::vector<TextLine> Lines;
    float FontPixels = 0.0F;
    // From one line's top to the next line's top.
    float LinePitch = 0.0F;
    // From the first line's top to the last line's bottom.
    float Height = 0.0F;
    // What the draw records say: Clip for a text fitted to its rectangle.
    HorizontalOverflow Overflow = HorizontalOverflow::Overflow;
    // The alignment the lines are placed by: the text's, except that a clipped block taller than
    // its rectangle starts at the top, so its start is what shows.
    TextAlignment Alignment = TextAlignment::MiddleCenter;
};

// Lays out the block; see Text.h for what each setting does.
TextBlock LayOutText(const TextLayoutInput& input, TextPlacement placement);

}  // namespace engine::ui::detail
