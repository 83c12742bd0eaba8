#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {
// No glyph that moves the pen advances less than this share of the font size (the narrowest in
// common fonts, the hair space, is about a tenth of it), so a line `width` pixels long holds at
// most width / (size * share) of them. Marks that do not advance ride on a neighbour, and a text
// made of nothing else shows nothing worth keeping.
constexpr float NARROWEST_ADVANCE = 1.0F / 16.0F;
// More characters than any screen line holds, so the float never leaves size_t's range.
constexpr float MOST_CHARACTERS = 1.0e6F;

std::size_t CharactersThatCanShow(const float widthPixels, const float fontPixels) {
    const float advance = std::max(fontPixels, 1.0F) * NARROWEST_ADVANCE;
    const float count = std::ceil(std::max(widthPixels, 0.0F) / advance);
    return static_cast<std::size_t>(std::min(count, MOST_CHARACTERS));
}
}  // namespace

PIM_REFLECT(Text, "engine.ui.Text",
            .Base<Graphic>()
                .Field("Text", &Text::Value)
                .Field("FontSize", &Text::FontSize)
                .Range(1, 500)
                .Field("Alignment", &Text::Alignment)
                .Field("Overflow", &Text::Overflow)
                .Method("SetText", &Text::SetText));

void Text::AppendDrawCommands(const UiRect& screenRect, const std::optional<UiRect>& clip,
                              std::vector<UiDrawCommand>& out) const {
    const RectTransform* rect = Rect();
    const Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
    UiDrawCommand command;
    command.Type = UiDrawCommand::Kind::Text;
    command.ScreenRect = screenRect;
    command.Tint = Tint;
    command.FontSizePixels = FontSize * (canvas != nullptr ? canvas->Scale() : 1.0F);
    float shownWidth = screenRect.Size.x;
    if (Overflow == HorizontalOverflow::Overflow && canvas != nullptr) {
        shownWidth = std::max(shownWidth, canvas->ScreenSize().x);
    }
    command.Text = utf8::Head(Value, CharactersThatCanShow(shownWidth, command.FontSizePixels));
    command.Alignment = Alignment;
    command.Overflow = Overflow;
    command.Clip = clip;
    out.push_back(std::move(command));
}

}  // namespace engine::ui
