#pragma once

#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"

namespace engine::render {

// Vertex arrays of a model, in the local units of the object that shows it: positions, and beside
// them (one per vertex, or empty) normals, uvs and colours (white when empty); triangles as index
// triples into the vertices.
//
// Sub-meshes: the triangles are split into consecutive runs, one per sub-mesh, each drawn with
// the renderer's material of the same index. SubMeshSizes holds each run's length in indices;
// empty means one sub-mesh of all the triangles. Sizes that run past the end of the triangles are
// cut there, negative ones count as zero, and a triple that is not whole is not drawn.
class Mesh {
public:
    std::vector<glm::vec3> Vertices;
    std::vector<glm::vec3> Normals;
    std::vector<glm::vec2> Uvs;
    std::vector<Color> Colors;
    std::vector<int> Triangles;
    std::vector<int> SubMeshSizes;

    // The smallest box around the vertices (empty at the origin when there are none).
    Bounds LocalBounds() const;
    void Clear();

    // At least one when there are triangles.
    int SubMeshCount() const;
    // The indices of sub-mesh `index` (empty for an index out of range).
    std::span<const int> SubMeshTriangles(int index) const;

    // Each vertex's normal as the area-weighted mean of the faces that use it (unit length; +z
    // for a vertex no whole triangle uses). Triangles with an index out of range are skipped.
    void RecalculateNormals();

    // Something wrong with the arrays, or empty: per-vertex arrays whose length is neither zero
    // nor the vertex count, a triangle index out of range, a coordinate that is not finite.
    std::string Problem() const;
};

}  // namespace engine::render
