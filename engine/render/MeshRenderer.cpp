#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/MeshFilter.h"

namespace engine::render {

PIM_REFLECT(MeshRenderer, "engine.render.MeshRenderer", .Base<Renderer>());

void MeshRenderer::Draw(DrawContext& context) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (filter == nullptr) {
        return;
    }
    const render::Mesh& mesh = filter->Mesh();
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    world.clear();
    for (const glm::vec3& vertex : mesh.Vertices) {
        world.emplace_back(toWorld * glm::vec4(vertex, 1.0f));
    }
    const glm::vec3 forward = context.GetCamera().GetTransform().Forward();
    depths.clear();
    const int count = static_cast<int>(world.size());
    for (std::size_t i = 0; i + 2 < mesh.Triangles.size(); i += 3) {
        float depth = 0.0f;
        bool inside = true;
        for (std::size_t k = 0; k < 3; ++k) {
            const int index = mesh.Triangles[i + k];
            inside = inside && index >= 0 && index < count;
            if (inside) {
                depth += glm::dot(world[static_cast<std::size_t>(index)], forward);
            }
        }
        if (inside) {
            depths.emplace_back(depth, static_cast<int>(i));
        }
    }
    // Farthest first; equal depths keep the mesh's own order.
    std::stable_sort(depths.begin(), depths.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    ordered.clear();
    for (const auto& [depth, first] : depths) {
        for (int k = 0; k < 3; ++k) {
            ordered.push_back(mesh.Triangles[static_cast<std::size_t>(first + k)]);
        }
    }
    context.FillTriangles(world, ordered, mesh.Colors, Tint());
}

}  // namespace engine::render
