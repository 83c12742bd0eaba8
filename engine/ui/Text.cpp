#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasure.h"

namespace engine::ui {

namespace {
// No glyph that moves the pen advances less than this share of the font size (the narrowest in
// common fonts, the hair space, is about a tenth of it), so a line `width` pixels long holds at
// most width / (size * share) of them. Marks that do not advance ride on a neighbour, and a text
// made of nothing else shows nothing worth keeping.
constexpr float NARROWEST_ADVANCE = 1.0F / 16.0F;
// More characters than any screen line holds, so the float never leaves size_t's range.
constexpr float MOST_CHARACTERS = 1.0e6F;
// Glyph widths follow the size closely but not exactly (hinting), so shrinking measures again a
// few times before it settles.
constexpr int SHRINK_ATTEMPTS = 8;
constexpr std::string_view ELLIPSIS = "...";
// The caret: a bar this share of the font size wide (at least 2 pixels), as tall as a line.
constexpr float CARET_WIDTH_SHARE = 1.0F / 16.0F;
constexpr float CARET_HEIGHT_SHARE = 1.1F;

std::size_t CharactersThatCanShow(const float widthPixels, const float fontPixels) {
    const float advance = std::max(fontPixels, 1.0F) * NARROWEST_ADVANCE;
    const float count = std::ceil(std::max(widthPixels, 0.0F) / advance);
    return static_cast<std::size_t>(std::min(count, MOST_CHARACTERS));
}

bool FitsToRectangle(const HorizontalOverflow overflow) {
    return overflow == HorizontalOverflow::Ellipsis || overflow == HorizontalOverflow::Shrink;
}

// The longest start of `text` that fits `width` with the ellipsis after it; the ellipsis alone
// when not even one character does.
std::string WithEllipsis(const std::string_view text, const float width, const float fontPixels) {
    std::size_t fits = 0;
    std::size_t tooMany = utf8::CodePointCount(text) + 1;
    while (tooMany - fits > 1) {
        const std::size_t middle = fits + (tooMany - fits) / 2;
        std::string candidate(utf8::Head(text, middle));
        candidate += ELLIPSIS;
        if (MeasureTextWidth(candidate, fontPixels) <= width) {
            fits = middle;
        } else {
            tooMany = middle;
        }
    }
    std::string shown(utf8::Head(text, fits));
    shown += ELLIPSIS;
    return shown;
}
}  // namespace

PIM_REFLECT(Text, "engine.ui.Text",
            .Base<Graphic>()
                .Field("Text", &Text::Value)
                .Field("FontSize", &Text::FontSize)
                .Range(1, 500)
                .Field("MinFontSize", &Text::MinFontSize)
                .Range(1, 500)
                .Field("Alignment", &Text::Alignment)
                .Field("Overflow", &Text::Overflow)
                .Method("SetText", &Text::SetText));

// Plan: cut Value to what could show; with Shrink, scale the size by how much too wide the line
// is until it fits or reaches MinFontSize; with Ellipsis or Shrink, end a line still too wide in
// "..."; then place the line by the alignment's column (a clipped line too wide starts at the
// left edge, so its start shows).
Text::Line Text::Layout(const UiRect& screenRect, const bool place) const {
    const RectTransform* rect = Rect();
    const Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
    const float scale = canvas != nullptr ? canvas->Scale() : 1.0F;
    Line line;
    line.FontPixels = FontSize * scale;
    line.Overflow = Overflow;
    const float width = screenRect.Size.x;
    float shownWidth = width;
    if (Overflow == HorizontalOverflow::Overflow && canvas != nullptr) {
        shownWidth = std::max(shownWidth, canvas->ScreenSize().x);
    }
    std::string_view head = utf8::Head(Value, CharactersThatCanShow(shownWidth, line.FontPixels));
    if (!place && !FitsToRectangle(Overflow)) {
        // The drawer places an unfitted line itself; only a caret needs to know where it went.
        line.Shown = std::string(head);
        line.StartX = screenRect.Min.x;
        return line;
    }
    float textWidth = MeasureTextWidth(head, line.FontPixels);
    if (Overflow == HorizontalOverflow::Shrink && textWidth > width) {
        const float smallest = std::min(line.FontPixels, std::max(MinFontSize * scale, 1.0F));
        for (int attempt = 0; attempt < SHRINK_ATTEMPTS && textWidth > width &&
                              line.FontPixels > smallest && textWidth > 0.0F;
             ++attempt) {
            // Whole pixels, at least one smaller each time: the drawer rounds the size, so a
            // step that rounds back to the same size would measure the same width again.
            const float proportional = std::floor(line.FontPixels * width / textWidth);
            line.FontPixels =
                std::max(smallest, std::min(proportional, std::ceil(line.FontPixels) - 1.0F));
            head = utf8::Head(Value, CharactersThatCanShow(width, line.FontPixels));
            textWidth = MeasureTextWidth(head, line.FontPixels);
        }
    }
    if (FitsToRectangle(Overflow)) {
        line.Overflow = HorizontalOverflow::Clip;
        if (textWidth > width) {
            line.Shown = WithEllipsis(head, width, line.FontPixels);
            textWidth = MeasureTextWidth(line.Shown, line.FontPixels);
        }
    }
    if (line.Shown.empty()) {
        line.Shown = std::string(head);
    }
    int column = static_cast<int>(Alignment) % 3;  // 0 left, 1 centre, 2 right
    if (line.Overflow == HorizontalOverflow::Clip && textWidth > width) {
        column = 0;
    }
    line.StartX = screenRect.Min.x + (width - textWidth) * 0.5F * static_cast<float>(column);
    return line;
}

std::size_t Text::CodePointAt(const float screenX) const {
    RectTransform* rect = Rect();
    if (rect == nullptr) {
        return 0;
    }
    const Line line = Layout(rect->ScreenRect(), true);
    const std::size_t count = utf8::CodePointCount(line.Shown);
    std::size_t nearest = 0;
    float nearestDistance = std::abs(screenX - line.StartX);
    for (std::size_t index = 1; index <= count; ++index) {
        const float x =
            line.StartX + MeasureTextWidth(utf8::Head(line.Shown, index), line.FontPixels);
        const float distance = std::abs(screenX - x);
        if (distance < nearestDistance) {
            nearest = index;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void Text::AppendDrawCommands(const UiRect& screenRect, const std::optional<UiRect>& clip,
                              std::vector<UiDrawCommand>& out) const {
    Line line = Layout(screenRect, caret.has_value());
    UiDrawCommand command;
    command.Type = UiDrawCommand::Kind::Text;
    command.ScreenRect = screenRect;
    command.Tint = DrawnColor();
    command.FontSizePixels = line.FontPixels;
    command.Alignment = Alignment;
    command.Overflow = line.Overflow;
    command.Clip = clip;
    if (caret.has_value()) {
        const std::size_t before = std::min(*caret, utf8::CodePointCount(line.Shown));
        const float x =
            line.StartX + MeasureTextWidth(utf8::Head(line.Shown, before), line.FontPixels);
        const float barWidth = std::max(2.0F, std::round(line.FontPixels * CARET_WIDTH_SHARE));
        const float barHeight = line.FontPixels * CARET_HEIGHT_SHARE;
        const int row = static_cast<int>(Alignment) / 3;  // 0 upper, 1 middle, 2 lower
        const float bottom = screenRect.Max().y - barHeight -
                             (screenRect.Size.y - barHeight) * 0.5F * static_cast<float>(row);
        UiDrawCommand bar;
        bar.Type = UiDrawCommand::Kind::Rect;
        bar.ScreenRect = {{std::round(x), bottom}, {barWidth, barHeight}};
        bar.Tint = command.Tint;
        bar.Clip = clip;
        command.Text = std::move(line.Shown);
        out.push_back(std::move(command));
        out.push_back(bar);
        return;
    }
    command.Text = std::move(line.Shown);
    out.push_back(std::move(command));
}

}  // namespace engine::ui
