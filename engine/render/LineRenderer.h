#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Renderer.h"

namespace engine::render {

// A polyline of straight segments Width world units wide, laid flat in the camera's view plane so
// it keeps its width however it runs. Points are world positions when UseWorldSpace is set, else
// local to the object (moved, turned and scaled by its transform; the width stays in world
// units). Loop joins the last point back to the first. Fewer than two points draw nothing.
class LineRenderer final : public Renderer {
public:
    PIM_REFLECTABLE(LineRenderer);

    std::vector<glm::vec3> Positions;
    float Width = 0.1f;
    bool UseWorldSpace = true;
    bool Loop = false;

    // The middle of the points (world space), so a line sorts by where it is drawn.
    glm::vec3 DepthPoint() const override;
    void Draw(DrawContext& context) override;

private:
    glm::vec3 WorldPoint(const glm::vec3& point) const;
};

}  // namespace engine::render
