#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Renderer.h"

namespace engine::render {

class Mesh;

// Draws the mesh of the MeshFilter on its object through the camera, depth-tested: each
// triangle with its vertices' colours times the tint, through the material's shader (the unlit
// vertex-colour one by default). An opaque tint draws in the opaque pass and writes depth; a
// translucent one is blended with its triangles ordered back to front by their mean depth, so a
// closed model shows its near faces. Nothing without a MeshFilter.
class MeshRenderer final : public Renderer {
public:
    PIM_REFLECTABLE(MeshRenderer);

    bool IsOpaque() const override { return Tint().A >= 1.0f; }
    void Draw(DrawContext& context) override;

private:
    // A run of the mesh's triangle indices drawn with one material.
    struct SubMesh {
        std::size_t First = 0;
        std::size_t Count = 0;
    };
    // The mesh's sub-meshes: one over all its triangles.
    static std::vector<SubMesh> SubMeshesOf(const Mesh& mesh);
    // The material of sub-mesh `index`: the renderer's one.
    const render::Material* MaterialOf(std::size_t index) const;

    std::vector<glm::vec3> world;
    std::vector<int> ordered;
    std::vector<std::pair<float, int>> depths;
};

}  // namespace engine::render
