/*
 * Keeps one measure shared by the whole program and answers widths and line heights from it, using
 * a fixed estimate for whichever of its two functions is empty.
 */
#include "engine/ui/TextMeasure.h"

#include <algorithm>
#include <utility>

#include "engine/core/Utf8.h"

namespace engine::ui {

namespace {
// Built on first use, so a measure installed during another file's static initialisation still
// finds it constructed.
TextMeasure& Installed() {
    static TextMeasure measure;
    return measure;
}

constexpr float ESTIMATED_LINE_HEIGHT = 1.2F;
}  // namespace

void SetTextMeasure(TextMeasure measure) {
    Installed() = std::move(measure);
}

float MeasureTextWidth(const std::string_view utf8, const float fontPixels, const FontStyle style) {
    if (utf8.empty()) {
        return 0.0F;
    }
    const TextWidthFunction& width = Installed().Width;
    return width ? width(utf8, fontPixels, style) : EstimateTextWidth(utf8, fontPixels);
}

float MeasureLineHeight(const float fontPixels) {
    const LineHeightFunction& height = Installed().LineHeight;
    return std::max(1.0F, height ? height(fontPixels) : EstimateLineHeight(fontPixels));
}

float EstimateTextWidth(const std::string_view utf8, const float fontPixels) {
    // Counts code points, not bytes: a two-byte "é" at 32 pixels is 16 wide, like "e".
    return static_cast<float>(utf8::CodePointCount(utf8)) * fontPixels * 0.5F;
}

float EstimateLineHeight(const float fontPixels) {
    return fontPixels * ESTIMATED_LINE_HEIGHT;
}

}  // namespace engine::ui
