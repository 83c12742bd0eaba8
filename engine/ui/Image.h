#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

// A rectangle filled with its colour, or a sprite (a content path of a picture) stretched over
// the rectangle and tinted by the colour.
class Image : public Graphic {
public:
    PIM_REFLECTABLE(Image);

    // Empty: a plain coloured rectangle.
    std::string SpritePath;
    // The part of the sprite shown, (x, y, width, height) in 0..1 of the image from its lower-left
    // corner; all of it unless told otherwise.
    glm::vec4 UvRect{0.0F, 0.0F, 1.0F, 1.0F};

    void AppendDrawCommands(const UiRect& screenRect, const std::optional<UiRect>& clip,
                            std::vector<UiDrawCommand>& out) const override;
};

}  // namespace engine::ui
