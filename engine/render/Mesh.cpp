/*
 * Works on the raw vertex and index arrays of a mesh: its bounds, the split into sub-meshes,
 * normals and a validity check. The arrays are public and can disagree at any moment, so
 * SubMeshTriangles and RecalculateNormals clamp or skip bad sizes and indices instead of relying
 * on Problem having been called. Problem returns the first fault it finds as text.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine::render {

namespace {
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Bounds Mesh::LocalBounds() const {
    if (Vertices.empty()) {
        return {};
    }
    // Starting from the first vertex keeps the origin out of the box when the mesh lies away from
    // it.
    Bounds bounds = Bounds::FromMinMax(Vertices.front(), Vertices.front());
    for (const glm::vec3& vertex : Vertices) {
        bounds.Encapsulate(vertex);
    }
    return bounds;
}

void Mesh::Clear() {
    *this = Mesh();
}

int Mesh::SubMeshCount() const {
    if (!SubMeshSizes.empty()) {
        return static_cast<int>(SubMeshSizes.size());
    }
    return Triangles.empty() ? 0 : 1;
}

// The span points into Triangles, so changing that array can leave it dangling.
std::span<const int> Mesh::SubMeshTriangles(const int index) const {
    if (index < 0 || index >= SubMeshCount()) {
        return {};
    }
    if (SubMeshSizes.empty()) {
        return Triangles;
    }
    // With 9 indices and sizes {6, -3, 12}, run 0 takes 0 to 5, run 1 is empty, and run 2 starts
    // at 6 and is cut from 12 to 3.
    const std::size_t total = Triangles.size();
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        // Capping start at total keeps total - start from wrapping round below, as both are
        // unsigned.
        start = std::min(total, start + static_cast<std::size_t>(std::max(0, SubMeshSizes[i])));
    }
    const std::size_t count =
        std::min(total - start, static_cast<std::size_t>(std::max(0, SubMeshSizes[index])));
    return std::span<const int>(Triangles).subspan(start, count);
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> sums(Vertices.size(), glm::vec3(0.0f));
    const int count = static_cast<int>(Vertices.size());
    for (std::size_t i = 0; i + 2 < Triangles.size(); i += 3) {
        const int a = Triangles[i];
        const int b = Triangles[i + 1];
        const int c = Triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            continue;
        }
        // The cross product's length is twice the area, so bigger faces weigh more.
        const glm::vec3 face = glm::cross(
            Vertices[static_cast<std::size_t>(b)] - Vertices[static_cast<std::size_t>(a)],
            Vertices[static_cast<std::size_t>(c)] - Vertices[static_cast<std::size_t>(a)]);
        for (const int corner : {a, b, c}) {
            sums[static_cast<std::size_t>(corner)] += face;
        }
    }
    Normals.resize(Vertices.size());
    for (std::size_t i = 0; i < sums.size(); ++i) {
        const float length = glm::length(sums[i]);
        // Opposite faces can cancel to a zero sum, and a non-finite vertex spoils it; both take
        // the +z default, where dividing would give NaN.
        Normals[i] =
            length > 0.0f && std::isfinite(length) ? sums[i] / length : glm::vec3(0.0f, 0.0f, 1.0f);
    }
}

// Sub-mesh sizes are not looked at, since SubMeshTriangles cuts them to fit.
std::string Mesh::Problem() const {
    if (Vertices.empty() || Triangles.empty()) {
        return "no triangles";
    }
    const std::size_t count = Vertices.size();
    if (!Normals.empty() && Normals.size() != count) {
        return "normals do not match the vertices";
    }
    if (!Uvs.empty() && Uvs.size() != count) {
        return "uvs do not match the vertices";
    }
    if (!Colors.empty() && Colors.size() != count) {
        return "colours do not match the vertices";
    }
    if (Triangles.size() % 3 != 0) {
        return "triangle indices are not whole triples";
    }
    for (const int index : Triangles) {
        if (index < 0 || static_cast<std::size_t>(index) >= count) {
            return "triangle index " + std::to_string(index) + " out of range";
        }
    }
    for (const glm::vec3& vertex : Vertices) {
        if (!Finite(vertex)) {
            return "a vertex position is not finite";
        }
    }
    for (const glm::vec3& normal : Normals) {
        if (!Finite(normal)) {
            return "a normal is not finite";
        }
    }
    for (const glm::vec2& uv : Uvs) {
        if (!std::isfinite(uv.x) || !std::isfinite(uv.y)) {
            return "a uv is not finite";
        }
    }
    return {};
}

}  // namespace engine::render
