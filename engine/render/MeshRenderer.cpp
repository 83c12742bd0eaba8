#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/MeshFilter.h"

namespace engine::render {

PIM_REFLECT(MeshRenderer, "engine.render.MeshRenderer", .Base<Renderer>());

std::vector<MeshRenderer::SubMesh> MeshRenderer::SubMeshesOf(const Mesh& mesh) {
    return {SubMesh{0, mesh.Triangles.size()}};
}

const Material* MeshRenderer::MaterialOf(std::size_t /*index*/) const {
    return SharedMaterial().get();
}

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
    const int count = static_cast<int>(world.size());
    const bool opaque = IsOpaque();
    const std::vector<SubMesh> subMeshes = SubMeshesOf(mesh);
    for (std::size_t sub = 0; sub < subMeshes.size(); ++sub) {
        const SubMesh& part = subMeshes[sub];
        depths.clear();
        const std::size_t end = std::min(part.First + part.Count, mesh.Triangles.size());
        for (std::size_t i = part.First; i + 2 < end; i += 3) {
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
        // Farthest first; equal depths keep the mesh's own order. Depth testing makes the order
        // moot for an opaque mesh, but blending needs it.
        if (!opaque) {
            std::stable_sort(depths.begin(), depths.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
        }
        ordered.clear();
        for (const auto& [depth, first] : depths) {
            for (int k = 0; k < 3; ++k) {
                ordered.push_back(mesh.Triangles[static_cast<std::size_t>(first + k)]);
            }
        }
        MeshDraw draw;
        draw.LocalToWorld = toWorld;
        draw.Positions = mesh.Vertices;
        draw.Colors = mesh.Colors;
        draw.Indices = ordered;
        draw.Tint = Tint();
        draw.WritesDepth = opaque;
        context.DrawMesh(draw, MaterialOf(sub));
    }
}

}  // namespace engine::render
