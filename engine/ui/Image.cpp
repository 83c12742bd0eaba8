/*
 * Turns an image into a single draw record, a plain rectangle or a sprite, appended after what the
 * list already holds.
 */
#include "engine/ui/Image.h"

namespace engine::ui {

PIM_REFLECT(Image, "engine.ui.Image",
            .Base<Graphic>()
                .Field("Sprite", &Image::SpritePath)
                .Field("UvRect", &Image::UvRect)
                .Tooltip("x, y, width, height in 0..1 of the image, from its lower left"));

void Image::AppendDrawCommands(const UiRect& screenRect, const std::optional<UiRect>& clip,
                               std::vector<UiDrawCommand>& out) const {
    UiDrawCommand command;
    command.Type = SpritePath.empty() ? UiDrawCommand::Kind::Rect : UiDrawCommand::Kind::Sprite;
    command.ScreenRect = screenRect;
    // DrawnColor rather than Tint, or a widget's state tint, such as a pressed button's darkening,
    // would not show.
    command.Tint = DrawnColor();
    command.SpritePath = SpritePath;
    command.UvRect = UvRect;
    command.Clip = clip;
    out.push_back(std::move(command));
}

}  // namespace engine::ui
