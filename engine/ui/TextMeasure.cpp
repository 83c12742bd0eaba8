#include "engine/ui/TextMeasure.h"

#include <utility>

#include "engine/core/Utf8.h"

namespace engine::ui {

namespace {
TextWidthFunction& Installed() {
    static TextWidthFunction measure;
    return measure;
}
}  // namespace

void SetTextMeasure(TextWidthFunction measure) {
    Installed() = std::move(measure);
}

float MeasureTextWidth(const std::string_view utf8, const float fontPixels) {
    if (utf8.empty()) {
        return 0.0F;
    }
    const TextWidthFunction& measure = Installed();
    return measure ? measure(utf8, fontPixels) : EstimateTextWidth(utf8, fontPixels);
}

float EstimateTextWidth(const std::string_view utf8, const float fontPixels) {
    return static_cast<float>(utf8::CodePointCount(utf8)) * fontPixels * 0.5F;
}

}  // namespace engine::ui
