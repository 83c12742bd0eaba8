#pragma once

// How wide a line of text is drawn, for the parts of the user interface that must know before
// the drawer paints it: fitting a long text to its rectangle, placing an input field's caret and
// finding the character under a tap.
//
// The drawer that owns the font installs the real measure (UiOverlay does); until one is
// installed, and in tests that draw nothing, every code point counts as half the font size wide.

#include <functional>
#include <string_view>

namespace engine::ui {

// The width, in screen pixels, of `utf8` drawn on one line at `fontPixels`.
using TextWidthFunction = std::function<float(std::string_view utf8, float fontPixels)>;

// Installs the measure every text uses; an empty function brings back the estimate.
void SetTextMeasure(TextWidthFunction measure);
// The width of `utf8` at `fontPixels` by the installed measure (0 for an empty text).
float MeasureTextWidth(std::string_view utf8, float fontPixels);
// The estimate used without a drawer: half the font size per code point.
float EstimateTextWidth(std::string_view utf8, float fontPixels);

}  // namespace engine::ui
