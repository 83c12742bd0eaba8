#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Mesh.h"

namespace engine::render {

// Holds the mesh a MeshRenderer on the same object draws, and that game code reads (the bounds
// of a part come from its vertices).
//
// Content gives the mesh either as a model file, "Model": a Wavefront OBJ path relative to the
// content folder ("models/wheel.obj", read at once through the current Content service; see
// ObjReader.h), or as inline arrays: "Vertices", "Normals", "Uvs", "Colors", "Triangles" and
// "SubMeshes" (the index count of each sub-mesh, in order; none for one sub-mesh). Arrays written
// after a model change the copy this filter holds. A model that cannot be read is reported with
// its file and leaves the mesh empty; an empty Model clears it.
class MeshFilter final : public Component {
public:
    PIM_REFLECTABLE(MeshFilter);

    const render::Mesh& Mesh() const { return mesh; }
    render::Mesh& Mesh() { return mesh; }
    void SetMesh(render::Mesh newMesh) { mesh = std::move(newMesh); }

    const std::string& Model() const { return model; }
    // Reads the model file now: true when it was read (or `path` is empty), else the mesh is empty
    // and the problem is logged.
    bool SetModel(std::string path);

    const std::vector<glm::vec3>& Vertices() const { return mesh.Vertices; }
    void SetVertices(std::vector<glm::vec3> vertices) { mesh.Vertices = std::move(vertices); }
    const std::vector<glm::vec3>& Normals() const { return mesh.Normals; }
    void SetNormals(std::vector<glm::vec3> normals) { mesh.Normals = std::move(normals); }
    const std::vector<glm::vec2>& Uvs() const { return mesh.Uvs; }
    void SetUvs(std::vector<glm::vec2> uvs) { mesh.Uvs = std::move(uvs); }
    const std::vector<Color>& Colors() const { return mesh.Colors; }
    void SetColors(std::vector<Color> colors) { mesh.Colors = std::move(colors); }
    const std::vector<int>& Triangles() const { return mesh.Triangles; }
    void SetTriangles(std::vector<int> triangles) { mesh.Triangles = std::move(triangles); }
    const std::vector<int>& SubMeshes() const { return mesh.SubMeshSizes; }
    void SetSubMeshes(std::vector<int> sizes) { mesh.SubMeshSizes = std::move(sizes); }

private:
    render::Mesh mesh;
    std::string model;
};

}  // namespace engine::render
