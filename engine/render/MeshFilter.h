#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Mesh.h"

namespace engine::render {

// Holds the mesh a MeshRenderer on the same object draws. Content writes its arrays as the
// fields "Vertices", "Colors" and "Triangles".
class MeshFilter final : public Component {
public:
    PIM_REFLECTABLE(MeshFilter);

    render::Mesh& Mesh() { return mesh; }
    const render::Mesh& Mesh() const { return mesh; }
    void SetMesh(render::Mesh newMesh) { mesh = std::move(newMesh); }

    const std::vector<glm::vec3>& Vertices() const { return mesh.Vertices; }
    void SetVertices(std::vector<glm::vec3> vertices) { mesh.Vertices = std::move(vertices); }
    const std::vector<Color>& Colors() const { return mesh.Colors; }
    void SetColors(std::vector<Color> colors) { mesh.Colors = std::move(colors); }
    const std::vector<int>& Triangles() const { return mesh.Triangles; }
    void SetTriangles(std::vector<int> triangles) { mesh.Triangles = std::move(triangles); }

private:
    render::Mesh mesh;
};

}  // namespace engine::render
