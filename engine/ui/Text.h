#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAlignment.h"

namespace engine::ui {

// A line of text (UTF-8) drawn inside its rectangle. FontSize is in canvas units, so the text
// scales with its canvas; the draw record carries it in screen pixels. A text catches no
// pointers by default, so a label on a button leaves the press to the button's image.
//
// The draw record carries only the start of Value that could show: as many characters as the
// narrowest glyph could fit across the rectangle (with Clip, Ellipsis and Shrink) or across the
// screen (with Overflow), cut on a character boundary. Value itself is left whole, so a name of
// megabytes costs a few hundred bytes to draw and is still the name. Ellipsis and Shrink fit the
// text to its rectangle with the installed text measure (TextMeasure.h); their record is a
// clipped one that already fits.
//
// An input field shows its caret through its text (SetCaret): a bar as tall as the font, drawn
// after the text at the caret's place in the line.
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

    void SetText(std::string text) { Value = std::move(text); }

    // Shows a caret before the code point at `codePoint` (Value's code point count: at the end);
    // nothing hides it.
    void SetCaret(std::optional<std::size_t> codePoint) { caret = codePoint; }
    std::optional<std::size_t> Caret() const { return caret; }
    // The code point boundary nearest to a screen x on this text's line, as the caret would sit
    // there (0 before the first character, the count after the last). Assumes the layout is up
    // to date.
    std::size_t CodePointAt(float screenX) const;

    void AppendDrawCommands(const UiRect& screenRect, const std::optional<UiRect>& clip,
                            std::vector<UiDrawCommand>& out) const override;

private:
    // The line as it is drawn in `screenRect`: the characters that show, their size and (when
    // `place`, or when the text is fitted) where the line starts; placing a line measures it.
    struct Line {
        std::string Shown;
        float FontPixels = 0.0F;
        float StartX = 0.0F;
        HorizontalOverflow Overflow = HorizontalOverflow::Overflow;
    };
    Line Layout(const UiRect& screenRect, bool place) const;

    std::optional<std::size_t> caret;
};

}  // namespace engine::ui
