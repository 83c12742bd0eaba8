#pragma once

namespace engine::ui {

// Where a text sits in its rectangle: vertical place, then horizontal.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// What a text wider than its rectangle does.
enum class HorizontalOverflow {
    // It runs past the rectangle's sides, placed by its alignment.
    Overflow,
    // Only the part inside the rectangle shows, and that part is the text's start: a text too
    // wide for its rectangle begins at the rectangle's left edge whatever its alignment.
    Clip,
    // A text too wide for its rectangle ends in "..." where it reaches the right edge.
    Ellipsis,
    // A text too wide for its rectangle is drawn smaller, down to the text's MinFontSize; what is
    // still too wide then ends in "...". It never runs past the rectangle's sides.
    Shrink,
};

}  // namespace engine::ui
