#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Renderer.h"

namespace engine::render {

enum class ShapeKind {
    Rectangle,  // Size wide and high, centred on the object
    Circle,     // an ellipse filling Size (a circle when width equals height)
    Polygon,    // Points, a convex outline in local units
};

// A filled shape in the object's local plane (x, y), moved, turned and scaled by its transform.
class ShapeRenderer final : public Renderer {
public:
    PIM_REFLECTABLE(ShapeRenderer);

    ShapeKind Shape = ShapeKind::Rectangle;
    // Local units (world units for an unscaled object).
    glm::vec2 Size{1.0f, 1.0f};
    std::vector<glm::vec2> Points;

    void Draw(DrawContext& context) override;

private:
    std::vector<glm::vec3> outline;
};

}  // namespace engine::render
