#include "engine/render/Mesh.h"

namespace engine::render {

Bounds Mesh::LocalBounds() const {
    if (Vertices.empty()) {
        return {};
    }
    Bounds bounds = Bounds::FromMinMax(Vertices.front(), Vertices.front());
    for (const glm::vec3& vertex : Vertices) {
        bounds.Encapsulate(vertex);
    }
    return bounds;
}

void Mesh::Clear() {
    Vertices.clear();
    Colors.clear();
    Triangles.clear();
}

}  // namespace engine::render
