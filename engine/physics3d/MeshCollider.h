#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics3d/Collider.h"

namespace engine::physics3d {

// The triangles of the mesh that the MeshFilter on the same object holds, read when the collider
// is first enabled and again on RefreshMesh (a mesh changed later is not followed on its own).
// "Convex": the collider is the convex hull of the vertices instead (bodies need that, and it is
// solid inside). A mesh with a problem (Mesh::Problem) or none at all gives an empty collider
// that nothing hits, with a warning.
class MeshCollider final : public Collider {
public:
    PIM_REFLECTABLE(MeshCollider);

    bool Convex() const { return convex; }
    void SetConvex(bool value);

    // Reads the MeshFilter's mesh again (event-callable).
    void RefreshMesh();

    // The vertices and triangles the collider uses, in the object's own space.
    const std::vector<glm::vec3>& Vertices() const { return vertices; }
    const std::vector<int>& Triangles() const { return triangles; }

protected:
    LocalShape DescribeShape() const override;
    void Awake() override;

private:
    bool convex = false;
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
};

}  // namespace engine::physics3d
