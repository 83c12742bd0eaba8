/*
 * Lays out a string in screen pixels and turns it into draw commands, caret positions and
 * preferred sizes. Layout gathers the fields, scaled by the canvas, for LayOutText; CodePointAt
 * and AppendDrawCommands both work from its lines, so a click and the drawn caret agree on where
 * characters lie. LayoutForSize is the separate path for preferred sizes and returns its measures
 * in canvas units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMeasure.h"

namespace engine::ui {

namespace {
// The caret: a bar this share of the font size wide (at least 2 pixels), as tall as a line.
constexpr float CARET_WIDTH_SHARE = 1.0F / 16.0F;
constexpr float CARET_HEIGHT_SHARE = 1.1F;
}  // namespace

// Value and Style are known to reflection as "Text" and "FontStyle", so renaming the members need
// not change those names.
PIM_REFLECT(Text, "engine.ui.Text",
            .Base<Graphic>()
                .Field("Text", &Text::Value)
                .Field("FontSize", &Text::FontSize)
                .Range(1, 500)
                .Field("MinFontSize", &Text::MinFontSize)
                .Range(1, 500)
                .Field("Alignment", &Text::Alignment)
                .Field("Overflow", &Text::Overflow)
                .Field("Wrap", &Text::Wrap)
                .Field("LineSpacing", &Text::LineSpacing)
                .Range(0.1, 10)
                .Field("FontStyle", &Text::Style)
                .Method("SetText", &Text::SetText));

detail::TextBlock Text::Layout(const UiRect& screenRect,
                               const detail::TextPlacement placement) const {
    const RectTransform* rect = Rect();
    const Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
    // Font sizes are in canvas units and the box in pixels: a FontSize of 20 at scale 1.5 is laid
    // out at 30 pixels. Without a canvas the two units are the same.
    const float scale = canvas != nullptr ? canvas->Scale() : 1.0F;
    detail::TextLayoutInput input;
    input.Value = Value;
    input.Box = screenRect;
    input.ScreenSize = canvas != nullptr ? canvas->ScreenSize() : screenRect.Size;
    input.FontPixels = FontSize * scale;
    input.SmallestFontPixels = MinFontSize * scale;
    input.Alignment = Alignment;
    input.Overflow = Overflow;
    input.Wrap = Wrap;
    input.LineSpacing = LineSpacing;
    input.Style = Style;
    return detail::LayOutText(input, placement);
}

std::size_t Text::CodePointAt(const float screenX) const {
    RectTransform* rect = Rect();
    if (rect == nullptr) {
        return 0;
    }
    const detail::TextBlock block = Layout(rect->ScreenRect(), detail::TextPlacement::Measured);
    if (block.Lines.empty()) {
        return 0;
    }
    const detail::TextLine& line = block.Lines.front();
    const std::size_t count = utf8::CodePointCount(line.Shown);
    // Tries each boundary between characters, including both ends, by measuring the text before
    // it. With boundaries at 100, 110 and 122, a screenX of 117 is nearest to the third, index 2.
    // On a tie the earlier boundary stays, because the comparison is strict.
    std::size_t nearest = 0;
    float nearestDistance = std::abs(screenX - line.StartX);
    for (std::size_t index = 1; index <= count; ++index) {
        const float x =
            line.StartX + MeasureTextWidth(utf8::Head(line.Shown, index), block.FontPixels, Style);
        const float distance = std::abs(screenX - x);
        if (distance < nearestDistance) {
            nearest = index;
            nearestDistance = distance;
        }
    }
    // The index counts from the start of the line, so the line's own start is added to get an
    // index into the text.
    return line.FirstCodePoint + nearest;
}

// Laid out at FontSize as if it overflowed its rectangle, so no line is fitted or dropped.
detail::TextBlock Text::LayoutForSize(const bool wrap) const {
    RectTransform* rect = Rect();
    const Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
    const float scale = canvas != nullptr ? canvas->Scale() : 1.0F;
    detail::TextLayoutInput input;
    input.Value = Value;
    input.Box = rect != nullptr ? rect->ScreenRect() : UiRect{};
    input.ScreenSize = canvas != nullptr ? canvas->ScreenSize() : input.Box.Size;
    input.FontPixels = FontSize * scale;
    input.Alignment = Alignment;
    input.Overflow = HorizontalOverflow::Overflow;
    input.Wrap = wrap;
    input.LineSpacing = LineSpacing;
    input.Style = Style;
    detail::TextBlock block = detail::LayOutText(input, detail::TextPlacement::Measured);
    // Back to canvas units.
    block.FontPixels /= scale;
    // Just the font size, the height and the line widths are converted; other positions in the
    // block remain in pixels, so callers should not mix them.
    block.Height /= scale;
    for (detail::TextLine& line : block.Lines) {
        line.Width /= scale;
    }
    return block;
}

// Wrapping is off, so the rectangle's present width does not break the lines being measured.
float Text::PreferredWidth() const {
    if (Rect() == nullptr) {
        return 0.0F;
    }
    const detail::TextBlock block = LayoutForSize(false);
    float widest = 0.0F;
    for (const detail::TextLine& line : block.Lines) {
        widest = std::max(widest, line.Width);
    }
    return widest;
}

// With Wrap on, the height depends on the rectangle's current width, so set the width before
// asking for it.
float Text::PreferredHeight() const {
    return Rect() != nullptr ? LayoutForSize(Wrap).Height : 0.0F;
}

void Text::AppendDrawCommands(const UiRect& screenRect, const std::optional<UiRect>& clip,
                              std::vector<UiDrawCommand>& out) const {
    // The caret is placed from the line's StartX, so it asks for the measured placement.
    detail::TextBlock block =
        Layout(screenRect, caret.has_value() ? detail::TextPlacement::Measured
                                             : detail::TextPlacement::LeftToDrawer);
    std::optional<UiRect> shownPart = clip;
    if (block.Overflow == HorizontalOverflow::Clip) {
        // Text set to clip is cut to its own rectangle as well as the outer clip. The caret bar
        // takes just the outer clip, so at the edge of the text it is not cut off.
        shownPart = clip.has_value() ? clip->Intersect(screenRect) : screenRect;
    }
    const Color tint = DrawnColor();
    std::optional<UiDrawCommand> bar;
    if (caret.has_value() && !block.Lines.empty()) {
        // The caret sits in the last line that starts at or before it.
        std::size_t at = 0;
        // With lines starting at 0, 8 and 15, a caret at 8 goes to the start of the second line,
        // not the end of the first.
        while (at + 1 < block.Lines.size() && block.Lines[at + 1].FirstCodePoint <= *caret) {
            ++at;
        }
        const detail::TextLine& line = block.Lines[at];
        // The inner min keeps the unsigned subtraction from wrapping when the caret lies before
        // the line's start; the outer one stops at the last shown character.
        const std::size_t before = std::min(*caret - std::min(*caret, line.FirstCodePoint),
                                            utf8::CodePointCount(line.Shown));
        const float x =
            line.StartX + MeasureTextWidth(utf8::Head(line.Shown, before), block.FontPixels, Style);
        const float barWidth = std::max(2.0F, std::round(block.FontPixels * CARET_WIDTH_SHARE));
        const float barHeight = block.FontPixels * CARET_HEIGHT_SHARE;
        const int row = static_cast<int>(block.Alignment) / 3;  // 0 upper, 1 middle, 2 lower
        // Shares the slot's spare height by row. In a slot 40 high with a bar of 22, the 18 left
        // over put the bar's bottom at 18, 9 or 0 above the slot's for upper, middle and lower.
        const float bottom = line.Slot.Max().y - barHeight -
                             (line.Slot.Size.y - barHeight) * 0.5F * static_cast<float>(row);
        bar.emplace();
        bar->Type = UiDrawCommand::Kind::Rect;
        bar->ScreenRect = {{std::round(x), bottom}, {barWidth, barHeight}};
        bar->Tint = tint;
        bar->Clip = clip;
    }
    for (detail::TextLine& line : block.Lines) {
        UiDrawCommand command;
        command.Type = UiDrawCommand::Kind::Text;
        command.ScreenRect = line.Slot;
        command.Tint = tint;
        // Moves the string out of the block, so the caret has to be measured before this loop.
        command.Text = std::move(line.Shown);
        command.FontSizePixels = block.FontPixels;
        command.Style = Style;
        command.Alignment = block.Alignment;
        command.Overflow = block.Overflow;
        command.Clip = shownPart;
        out.push_back(std::move(command));
    }
    if (bar.has_value()) {
        out.push_back(*bar);
    }
}

}  // namespace engine::ui
