#include "engine/nav/NavMeshSurface.h"

#include <array>
#include <utility>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavWorld.h"
#include "engine/render/MeshFilter.h"

namespace engine::nav {

PIM_REFLECT(NavMeshSurface, "engine.nav.NavMeshSurface",
            .Base<Component>()
                .Field("Walkable", &NavMeshSurface::Walkable)
                .Field("Center", &NavMeshSurface::Center)
                .Field("Size", &NavMeshSurface::Size));

namespace {

// A unit box's corners and its faces as triangles, wound counter-clockwise seen from outside
// (the way the content's models are), so each face's normal points out of the box.
constexpr std::array<glm::vec3, 8> BOX_CORNERS = {{
    {-0.5F, -0.5F, -0.5F},
    {0.5F, -0.5F, -0.5F},
    {0.5F, -0.5F, 0.5F},
    {-0.5F, -0.5F, 0.5F},
    {-0.5F, 0.5F, -0.5F},
    {0.5F, 0.5F, -0.5F},
    {0.5F, 0.5F, 0.5F},
    {-0.5F, 0.5F, 0.5F},
}};
constexpr std::array<int, 36> BOX_TRIANGLES = {
    4, 7, 6, 4, 6, 5,  // top
    0, 1, 2, 0, 2, 3,  // bottom
    0, 4, 5, 0, 5, 1,  // back (-z)
    3, 2, 6, 3, 6, 7,  // front (+z)
    0, 3, 7, 0, 7, 4,  // left (-x)
    1, 5, 6, 1, 6, 2,  // right (+x)
};

}  // namespace

NavMeshSurface::~NavMeshSurface() {
    if (world != nullptr) {
        world->RemoveSurface(*this);
    }
}

void NavMeshSurface::OnEnable() {
    if (NavWorld* found = NavWorld::Current()) {
        found->AddSurface(*this);
    }
}

void NavMeshSurface::OnDisable() {
    if (world != nullptr) {
        world->RemoveSurface(*this);
    }
}

NavMeshSurface::Triangles NavMeshSurface::WorldTriangles() const {
    Triangles triangles;
    const auto* filter = GetComponent<render::MeshFilter>();
    if (filter != nullptr && !filter->Triangles().empty()) {
        triangles.Vertices = filter->Vertices();
        triangles.Indices = filter->Triangles();
    } else {
        for (const glm::vec3& corner : BOX_CORNERS) {
            triangles.Vertices.push_back(Center + corner * Size);
        }
        triangles.Indices.assign(BOX_TRIANGLES.begin(), BOX_TRIANGLES.end());
    }
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    for (glm::vec3& vertex : triangles.Vertices) {
        vertex = glm::vec3(toWorld * glm::vec4(vertex, 1.0F));
    }
    // A mirroring scale turns every face inside out: turn the triangles back so up stays up.
    if (glm::determinant(glm::mat3(toWorld)) < 0.0F) {
        for (std::size_t i = 0; i + 2 < triangles.Indices.size(); i += 3) {
            std::swap(triangles.Indices[i + 1], triangles.Indices[i + 2]);
        }
    }
    return triangles;
}

}  // namespace engine::nav
