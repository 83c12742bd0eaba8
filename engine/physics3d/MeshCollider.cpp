/*
 * Copies the triangles of the mesh in the same object's MeshFilter into its own lists and hands
 * them to the base class as a hull or a triangle mesh. Each change ends in ShapeChanged, which
 * makes the base ask DescribeShape again.
 */
#include "engine/physics3d/MeshCollider.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"

namespace engine::physics3d {

PIM_REFLECT(MeshCollider, "engine.physics3d.MeshCollider",
            .Base<Collider>()
                .Property("Convex", &MeshCollider::Convex, &MeshCollider::SetConvex)
                .Method("RefreshMesh", &MeshCollider::RefreshMesh));

void MeshCollider::SetConvex(const bool value) {
    convex = value;
    ShapeChanged();
}

void MeshCollider::Awake() {
    RefreshMesh();
}

void MeshCollider::RefreshMesh() {
    // Emptied first, so a missing filter or a mesh with a problem leaves no old triangles behind.
    vertices.clear();
    triangles.clear();
    const auto* filter = GetGameObject().GetComponent<render::MeshFilter>();
    if (filter == nullptr) {
        Log::Warning("MeshCollider has no MeshFilter on its object to take the mesh from", this);
    } else if (const std::string problem = filter->Mesh().Problem(); !problem.empty()) {
        Log::Warning("MeshCollider cannot use the mesh: " + problem, this);
    } else {
        vertices = filter->Mesh().Vertices;
        triangles = filter->Mesh().Triangles;
    }
    // Runs after a failure too, so that a shape already built gives way to an empty one.
    ShapeChanged();
}

Collider::LocalShape MeshCollider::DescribeShape() const {
    LocalShape shape;
    shape.Shape = convex ? LocalShape::Kind::ConvexHull : LocalShape::Kind::TriangleMesh;
    shape.Vertices = &vertices;
    shape.Triangles = &triangles;
    return shape;
}

}  // namespace engine::physics3d
