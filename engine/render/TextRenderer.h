#pragma once

#include <string>

#include "engine/render/Renderer.h"

namespace engine::render {

enum class TextAlignment {
    Left,    // the text starts at the object's position
    Center,  // centred on it
    Right,   // ends at it
};

// One line of UTF-8 text in the world, drawn with the render system's font, vertically centred
// on the object. FontSize is the line height in world units, so text scales with the camera like
// everything else; the object's scale does not change it. The tint colours the glyphs.
class TextRenderer final : public Renderer {
public:
    PIM_REFLECTABLE(TextRenderer);

    std::string Text;
    float FontSize = 0.5f;
    TextAlignment Alignment = TextAlignment::Center;

    void SetText(std::string text) { Text = std::move(text); }

    void Draw(DrawContext& context) override;
};

}  // namespace engine::render
