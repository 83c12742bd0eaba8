#include "engine/render/TextRenderer.h"

#include <array>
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
    const TextureInfo image =
        context.Cache().Text(context.FontFile(), static_cast<int>(std::lround(pixelSize)), Text);
    if (image.Texture == nullptr) {
        return;
    }
    // The image is made at the pixel size it is shown at, so each image pixel is one screen
    // pixel; the quad is laid out in the camera's plane so turned cameras still read it.
    const Transform& view = context.GetCamera().GetTransform();
    const glm::vec3 right = view.Right() / context.PixelsPerUnit();
    const glm::vec3 up = view.Up() / context.PixelsPerUnit();
    const float width = static_cast<float>(image.Size.x);
    const float height = static_cast<float>(image.Size.y);
    float left = -width * 0.5f;
    if (Alignment == TextAlignment::Left) {
        left = 0.0f;
    } else if (Alignment == TextAlignment::Right) {
        left = -width;
    }
    const glm::vec3 origin = GetTransform().Position();
    const auto corner = [&](const float x, const float y) { return origin + right * x + up * y; };
    const std::array<glm::vec3, 4> corners{
        corner(left, -height * 0.5f), corner(left + width, -height * 0.5f),
        corner(left + width, height * 0.5f), corner(left, height * 0.5f)};
    context.DrawTexture(*image.Texture, corners, Tint());
}

}  // namespace engine::render
