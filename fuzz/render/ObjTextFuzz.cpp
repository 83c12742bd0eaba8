// Arbitrary text read as a Wavefront OBJ model (ReadObjText). Promises checked (a broken one
// aborts):
//   - reading returns, whatever the text;
//   - a model that reads is whole: every per-vertex array as long as the vertices, every index in
//     range, every number finite, the sub-mesh sizes adding up to the triangles;
//   - a refused model has an empty mesh;
//   - reading the same text again gives the same mesh and the same error.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>

#include "engine/render/ObjReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::render::ObjModel first = engine::render::ReadObjText(text);
    const engine::render::Mesh& mesh = first.Mesh;
    if (first.Ok()) {
        const int sizes = std::accumulate(mesh.SubMeshSizes.begin(), mesh.SubMeshSizes.end(), 0);
        if (!mesh.Problem().empty() || mesh.Normals.size() != mesh.Vertices.size() ||
            (!mesh.SubMeshSizes.empty() && sizes != static_cast<int>(mesh.Triangles.size())) ||
            first.SubMeshNames.size() != static_cast<std::size_t>(mesh.SubMeshCount())) {
            std::abort();
        }
    } else if (!mesh.Vertices.empty() || !mesh.Triangles.empty() || !mesh.SubMeshSizes.empty()) {
        std::abort();
    }
    const engine::render::ObjModel second = engine::render::ReadObjText(text);
    if (second.Error != first.Error || second.Mesh.Vertices != mesh.Vertices ||
        second.Mesh.Triangles != mesh.Triangles || second.Mesh.Uvs != mesh.Uvs) {
        std::abort();
    }
    return 0;
}
