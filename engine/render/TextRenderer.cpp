#include "engine/render/TextRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCache.h"
#include "engine/render/DrawContext.h"

namespace engine::render {

PIM_REFLECT(TextRenderer, "engine.render.TextRenderer",
            .Base<Renderer>()
                .Field("Text", &TextRenderer::Text)
                .Field("FontSize", &TextRenderer::FontSize)
                .Range(0.001, 1000)
                .Tooltip("line height, world units")
                .Field("Alignment", &TextRenderer::Alignment));

void TextRenderer::Draw(DrawContext& context) {
    const float pixelSize = FontSize * context.PixelsPerUnit();
    if (Text.empty() || pixelSize < 1.0f) {
        return;
    }
    const TextLayout& layout =
        context.Cache().Text(context.FontFile(), static_cast<int>(std::lround(pixelSize)), Text);
    if (!layout.Drawn()) {
        return;
    }
    // The glyphs are made at the pixel size they are shown at, so each layout pixel is one
    // screen pixel; the text is laid out in the camera's plane so turned cameras still read it.
    const Transform& view = context.GetCamera().GetTransform();
    const glm::vec3 right = view.Right() / context.PixelsPerUnit();
    const glm::vec3 up = view.Up() / context.PixelsPerUnit();
    const float width = static_cast<float>(layout.Size.x);
    const float height = static_cast<float>(layout.Size.y);
    float left = -width * 0.5f;
    if (Alignment == TextAlignment::Left) {
        left = 0.0f;
    } else if (Alignment == TextAlignment::Right) {
        left = -width;
    }
    const glm::vec3 upperLeft = GetTransform().Position() + right * left + up * (height * 0.5f);
    context.DrawText(layout, upperLeft, right, -up, Tint());
}

}  // namespace engine::render
