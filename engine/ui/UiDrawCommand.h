#pragma once

#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/math/Color.h"
#include "engine/ui/FontStyle.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

// What a graphic asks to be drawn, as plain data a drawer can paint later: a filled rectangle,
// a sprite stretched over the rectangle (tinted by Tint), or a text inside it. Rectangles are in
// screen pixels, origin lower-left, y up (UiRect.h).
struct UiDrawCommand {
    enum class Kind { Rect, Sprite, Text };

    Kind Type = Kind::Rect;
    UiRect ScreenRect;
    Color Tint = Color::White();
    // Kind::Sprite: the image's content path.
    std::string SpritePath;
    // Kind::Sprite: the part of the image shown, (x, y, width, height) in 0..1 of the image from
    // its lower-left corner.
    glm::vec4 UvRect{0.0F, 0.0F, 1.0F, 1.0F};
    // Kind::Text: one line (UTF-8), its size in screen pixels and style, its place in the
    // rectangle and whether it may run past the rectangle's sides. A text of several lines gives
    // one record per line, each rectangle moved so that placing the line in it puts the line in
    // its place (Text.h).
    std::string Text;
    float FontSizePixels = 0.0F;
    FontStyle Style = FontStyle::Normal;
    TextAlignment Alignment = TextAlignment::MiddleCenter;
    HorizontalOverflow Overflow = HorizontalOverflow::Overflow;
    // Only the part inside this screen rectangle shows (a scroll view's viewport), when set.
    std::optional<UiRect> Clip;
};

}  // namespace engine::ui
