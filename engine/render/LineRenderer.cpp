/*
 * Draws a polyline as one flat quad per segment, turned to face the camera. Draw takes its points
 * through WorldPoint, so the rest of its maths is in world space. DepthPoint averages the same
 * converted points, or gives the object's position when there are none.
 */
#include "engine/render/LineRenderer.h"

#include <array>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"

namespace engine::render {

PIM_REFLECT(LineRenderer, "engine.render.LineRenderer",
            .Base<Renderer>()
                .Field("Positions", &LineRenderer::Positions)
                .Field("Width", &LineRenderer::Width)
                .Range(0, 1000)
                .Tooltip("world units")
                .Field("UseWorldSpace", &LineRenderer::UseWorldSpace)
                .Field("Loop", &LineRenderer::Loop));

glm::vec3 LineRenderer::WorldPoint(const glm::vec3& point) const {
    return UseWorldSpace ? point : GetTransform().TransformPoint(point);
}

glm::vec3 LineRenderer::DepthPoint() const {
    if (Positions.empty()) {
        return GetTransform().Position();
    }
    glm::vec3 sum{0.0f};
    for (const glm::vec3& point : Positions) {
        sum += WorldPoint(point);
    }
    return sum / static_cast<float>(Positions.size());
}

void LineRenderer::Draw(DrawContext& context) {
    const std::size_t count = Positions.size();
    if (count < 2 || Width <= 0.0f) {
        return;
    }
    const glm::vec3 forward = context.GetCamera().GetTransform().Forward();
    // Two points with Loop set still make one segment, since closing would draw it again
    // backwards. Four looped points make four, the last running from 3 to (3 + 1) % 4 = 0.
    const std::size_t segments = Loop && count > 2 ? count : count - 1;
    const engine::Color tint = Tint();
    for (std::size_t i = 0; i < segments; ++i) {
        const glm::vec3 from = WorldPoint(Positions[i]);
        const glm::vec3 to = WorldPoint(Positions[(i + 1) % count]);
        // The side direction lies in the view plane, across the segment as the camera sees it.
        const glm::vec3 across = glm::cross(forward, to - from);
        const float length = glm::length(across);
        // Coincident points, or a segment pointing straight along the view, leave no side
        // direction to divide out.
        if (length <= 1e-6f) {
            continue;
        }
        const glm::vec3 side = across / length * (Width * 0.5f);
        // Corners go round the outline; swapping the last two would cross the quad over itself.
        const std::array<glm::vec3, 4> quad{from - side, to - side, to + side, from + side};
        context.FillConvex(quad, tint);
    }
}

}  // namespace engine::render
