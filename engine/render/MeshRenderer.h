#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Renderer.h"

namespace engine::render {

// Draws the mesh of the MeshFilter on its object, projected side-on through the camera: each
// triangle filled flat with its vertices' colours times the tint, triangles ordered back to front
// by their mean depth so a closed model shows its near faces. Nothing without a MeshFilter.
class MeshRenderer final : public Renderer {
public:
    PIM_REFLECTABLE(MeshRenderer);

    void Draw(DrawContext& context) override;

private:
    std::vector<glm::vec3> world;
    std::vector<int> ordered;
    std::vector<std::pair<float, int>> depths;
};

}  // namespace engine::render
