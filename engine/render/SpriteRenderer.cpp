/*
 * Finds the image, works out its size in local units, and passes its four corners in world space
 * to the draw context. Without a path or a texture, Draw returns before any geometry is made.
 */
#include "engine/render/SpriteRenderer.h"

#include <array>

#include <glm/mat4x4.hpp>

#include "engine/core/Transform.h"
#include "engine/render/DrawCache.h"
#include "engine/render/DrawContext.h"

namespace engine::render {

PIM_REFLECT(SpriteRenderer, "engine.render.SpriteRenderer",
            .Base<Renderer>()
                .Field("Sprite", &SpriteRenderer::Sprite)
                .Tooltip("image file, relative to the content folder")
                .Field("Size", &SpriteRenderer::Size)
                .Tooltip("local units; 0 takes the image's pixels over PixelsPerUnit")
                .Field("PixelsPerUnit", &SpriteRenderer::PixelsPerUnit)
                .Range(0.001, 100000)
                .Field("FlipX", &SpriteRenderer::FlipX)
                .Field("FlipY", &SpriteRenderer::FlipY));

void SpriteRenderer::Draw(DrawContext& context) {
    std::string path = Sprite;
    if (path.empty() && SharedMaterial()) {
        path = SharedMaterial()->GetTexture(render::Material::MAIN_TEXTURE);
    }
    if (path.empty()) {
        return;
    }
    const TextureInfo image = context.Cache().SpriteTexture(path);
    if (image.Texture == 0) {
        return;
    }
    glm::vec2 size = Size;
    // One side at or below 0 is enough to drop Size altogether. An image of 200 x 50 pixels at 100
    // pixels per unit then measures 2 x 0.5.
    if (size.x <= 0.0f || size.y <= 0.0f) {
        // Code can set PixelsPerUnit to 0 or less; the default then keeps the division valid.
        const float perUnit = PixelsPerUnit > 0.0f ? PixelsPerUnit : 100.0f;
        size = glm::vec2(image.Size) / perUnit;
    }
    glm::vec2 half = size * 0.5f;
    // A negative half swaps the corners' sides while their order in the array stays, which mirrors
    // the image.
    if (FlipX) {
        half.x = -half.x;
    }
    if (FlipY) {
        half.y = -half.y;
    }
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    const auto corner = [&](const float x, const float y) {
        return glm::vec3(toWorld * glm::vec4(x, y, 0.0f, 1.0f));
    };
    const std::array<glm::vec3, 4> corners{corner(-half.x, -half.y), corner(half.x, -half.y),
                                           corner(half.x, half.y), corner(-half.x, half.y)};
    // The material may be null, as the test above allows.
    context.DrawTexture(image, corners, Tint(), SharedMaterial().get());
}

}  // namespace engine::render
