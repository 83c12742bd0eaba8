#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAlignment.h"

namespace engine::ui {

// A line of text (UTF-8) drawn inside its rectangle. FontSize is in canvas units, so the text
// scales with its canvas; the draw record carries it in screen pixels. A text catches no
// pointers by default, so a label on a button leaves the press to the button's image.
//
// The draw record carries only the start of Value that could show: as many characters as the
// narrowest glyph could fit across the rectangle (with Clip) or across the screen (with
// Overflow), cut on a character boundary. Value itself is left whole, so a name of megabytes
// costs a few hundred bytes to draw and is still the name.
class Text : public Graphic {
public:
    PIM_REFLECTABLE(Text);

    Text() { RaycastTarget = false; }

    std::string Value;
    float FontSize = 32.0F;
    TextAlignment Alignment = TextAlignment::MiddleCenter;
    HorizontalOverflow Overflow = HorizontalOverflow::Overflow;

    void SetText(std::string text) { Value = std::move(text); }

    void AppendDrawCommands(const UiRect& screenRect, const std::optional<UiRect>& clip,
                            std::vector<UiDrawCommand>& out) const override;
};

}  // namespace engine::ui
