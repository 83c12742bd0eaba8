#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/ui/FontStyle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAlignment.h"

namespace engine::ui {

namespace detail {
struct TextBlock;
enum class TextPlacement;
}  // namespace detail

// Text (UTF-8) drawn inside its rectangle, as a block of lines. FontSize is in canvas units, so
// the text scales with its canvas; the draw records carry it in screen pixels. A text catches no
// pointers by default, so a label on a button leaves the press to the button's image.
//
// Lines: a "\n" in Value starts a new line; with Wrap, a line also breaks at its last space
// that keeps it inside the rectangle, and a word longer than the rectangle is wide breaks
// between characters (the spaces at a wrapped break are not drawn). Lines sit LineSpacing times
// the font's line height apart; the block is placed by Alignment: its top at the rectangle's
// top, its middle at the middle or its bottom at the bottom, each line on its own by the
// alignment's column. A block with one line looks exactly like the single line texts were
// before blocks.
//
// Overflow says what a block too big for its rectangle does: Overflow lets it run past the
// rectangle; Clip shows only what is inside (a block too tall starts at the top, a line too wide
// at the left edge); Ellipsis keeps the lines that fit wholly (at least one) and ends a line
// that is too wide, and the last kept line when more follow, in "..."; Shrink first takes the
// largest whole pixel size down to MinFontSize at which the whole block fits (every line shown
// whole, no wider and no taller than the rectangle), then does what Ellipsis does. Fitting uses
// the installed text measure (TextMeasure.h), and the records of a fitted text are clipped ones
// that already fit.
//
// There is one draw record per line, so a drawer paints lines as it paints single ones: each
// record's rectangle is the text's rectangle moved by whole line pitches so that placing the
// line in it by the record's alignment puts it in its place in the block; a clipping text's
// records carry its rectangle in their clip. The records carry only what could show: lines
// that the rectangle (clipping) or the screen (overflowing) could hold, each at most as many
// characters as the narrowest glyph could fit across it, cut on a character boundary. Value
// itself is left whole, so a name of megabytes costs a few hundred bytes to draw and is still
// the name.
//
// An input field shows its caret through its text (SetCaret): a bar as tall as the font, drawn
// after the text at the caret's place in its line.
class Text : public Graphic {
public:
    PIM_REFLECTABLE(Text);

    Text() { RaycastTarget = false; }

    std::string Value;
    float FontSize = 32.0F;
    // The smallest size Shrink draws at, canvas units.
    float MinFontSize = 12.0F;
    TextAlignment Alignment = TextAlignment::MiddleCenter;
    HorizontalOverflow Overflow = HorizontalOverflow::Overflow;
    // Lines break to stay inside the rectangle (see above); without it only "\n" breaks.
    bool Wrap = false;
    // Line pitch in line heights: 1 sets lines as the font advises, 1.5 half a line further.
    float LineSpacing = 1.0F;
    // Bold and italic, carried in the draw records for the drawer.
    FontStyle Style = FontStyle::Normal;

    void SetText(std::string text) { Value = std::move(text); }

    // Shows a caret before the code point at `codePoint` (Value's code point count: at the end);
    // nothing hides it.
    void SetCaret(std::optional<std::size_t> codePoint) { caret = codePoint; }
    std::optional<std::size_t> Caret() const { return caret; }
    // The code point boundary nearest to a screen x on this text's first line, as the caret
    // would sit there (0 before the first character, the line's end after its last). Assumes the
    // layout is up to date.
    std::size_t CodePointAt(float screenX) const;

    // The size, in canvas units, the text asks for at FontSize, as a layout group or a fitter
    // sizing it to its content would ask: the width of its widest line broken only at "\n", and
    // the height of its block wrapped (with Wrap) at its rectangle's current width. Both count
    // only the lines and characters a screen could show. Assume the layout is up to date; 0
    // without a rectangle.
    float PreferredWidth() const;
    float PreferredHeight() const;

    void AppendDrawCommands(const UiRect& screenRect, const std::optional<UiRect>& clip,
                            std::vector<UiDrawCommand>& out) const override;

private:
    detail::TextBlock Layout(const UiRect& screenRect, detail::TextPlacement placement) const;
    detail::TextBlock LayoutForSize(bool wrap) const;

    std::optional<std::size_t> caret;
};

}  // namespace engine::ui
