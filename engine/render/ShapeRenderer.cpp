/*
 * Builds the shape's outline in local units, takes each point to world space and has the draw
 * context fill it as one convex area. The outline is rebuilt on every Draw, so changed fields show
 * in the next frame. Polygon points pass through in their given order, so keeping them convex is
 * up to whoever sets them.
 */
#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"

namespace engine::render {

PIM_REFLECT(ShapeRenderer, "engine.render.ShapeRenderer",
            .Base<Renderer>()
                .Field("Shape", &ShapeRenderer::Shape)
                .Field("Size", &ShapeRenderer::Size)
                .Tooltip("local units")
                .Field("Points", &ShapeRenderer::Points)
                .Tooltip("convex outline of a polygon, local units"));

void ShapeRenderer::Draw(DrawContext& context) {
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    const auto add = [&](const glm::vec2 local) {
        outline.emplace_back(toWorld * glm::vec4(local.x, local.y, 0.0f, 1.0f));
    };
    // Clearing keeps the vector's memory, which spares an allocation on later draws.
    outline.clear();
    const glm::vec2 half = Size * 0.5f;
    switch (Shape) {
        case ShapeKind::Rectangle:
            add({-half.x, -half.y});
            add({half.x, -half.y});
            add({half.x, half.y});
            add({-half.x, half.y});
            break;
        case ShapeKind::Circle: {
            // Enough segments that an edge stays a few pixels long at any size on screen.
            const float radiusPixels =
                std::max(std::abs(half.x), std::abs(half.y)) * context.PixelsPerUnit();
            // One segment per pixel of radius makes an edge about 6.3 pixels long: a radius of 50
            // pixels gives 50 segments. The count stays within 12 to 96.
            const int segments = std::clamp(static_cast<int>(radiusPixels), 12, 96);
            for (int i = 0; i < segments; ++i) {
                const float angle =
                    glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
                add({half.x * std::cos(angle), half.y * std::sin(angle)});
            }
            break;
        }
        case ShapeKind::Polygon:
            for (const glm::vec2& point : Points) {
                add(point);
            }
            break;
    }
    context.FillConvex(outline, Tint());
}

}  // namespace engine::render
