#pragma once

// How wide a line of text is drawn and how far apart lines sit, for the parts of the user
// interface that must know before the drawer paints it: wrapping a text into lines, fitting it
// to its rectangle, its preferred size, placing an input field's caret and finding the character
// under a tap.
//
// The drawer that owns the font installs the real measure (UiOverlay does); until one is
// installed, and in tests that draw nothing, every code point counts as half the font size wide
// and lines sit 1.2 font sizes apart.

#include <functional>
#include <string_view>

#include "engine/ui/FontStyle.h"

namespace engine::ui {

// The width, in screen pixels, of `utf8` drawn on one line at `fontPixels` in `style`.
using TextWidthFunction =
    std::function<float(std::string_view utf8, float fontPixels, FontStyle style)>;
// The distance, in screen pixels, from the top of one line to the top of the next at
// `fontPixels`, as the font advises.
using LineHeightFunction = std::function<float(float fontPixels)>;

struct TextMeasure {
    TextWidthFunction Width;
    LineHeightFunction LineHeight;
};

// Installs the measure every text uses; an empty function brings back its estimate.
void SetTextMeasure(TextMeasure measure);
// The width of `utf8` at `fontPixels` by the installed measure (0 for an empty text).
float MeasureTextWidth(std::string_view utf8, float fontPixels,
                       FontStyle style = FontStyle::Normal);
// The line height at `fontPixels` by the installed measure, at least one pixel.
float MeasureLineHeight(float fontPixels);
// The estimates used without a drawer: half the font size per code point, whatever the style;
// 1.2 font sizes from line to line.
float EstimateTextWidth(std::string_view utf8, float fontPixels);
float EstimateLineHeight(float fontPixels);

}  // namespace engine::ui
