#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/render/Renderer.h"

namespace engine::render {

// An image centred on the object, in its local plane. The image is Sprite, a path relative to
// the content root, or else the material's MainTexture. Its size in local units is Size when
// that is set (both above 0), else the image's pixels over PixelsPerUnit. The tint (Color times
// the material's colour) multiplies the image. A missing image is reported once and draws
// nothing.
class SpriteRenderer final : public Renderer {
public:
    PIM_REFLECTABLE(SpriteRenderer);

    std::string Sprite;
    glm::vec2 Size{0.0f, 0.0f};
    float PixelsPerUnit = 100.0f;
    bool FlipX = false;
    bool FlipY = false;

    void Draw(DrawContext& context) override;
};

}  // namespace engine::render
