#include "engine/ui/Text.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

PIM_REFLECT(Text, "engine.ui.Text",
            .Base<Graphic>()
                .Field("Text", &Text::Value)
                .Field("FontSize", &Text::FontSize)
                .Range(1, 500)
                .Field("Alignment", &Text::Alignment)
                .Method("SetText", &Text::SetText));

void Text::AppendDrawCommands(const UiRect& screenRect, const std::optional<UiRect>& clip,
                              std::vector<UiDrawCommand>& out) const {
    const RectTransform* rect = Rect();
    const Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
    UiDrawCommand command;
    command.Type = UiDrawCommand::Kind::Text;
    command.ScreenRect = screenRect;
    command.Tint = Tint;
    command.Text = Value;
    command.FontSizePixels = FontSize * (canvas != nullptr ? canvas->Scale() : 1.0F);
    command.Alignment = Alignment;
    command.Clip = clip;
    out.push_back(std::move(command));
}

}  // namespace engine::ui
