#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine::nav {

// Marks its object's geometry as part of the navigation mesh: the triangles of the MeshFilter on
// the same object when it has one with triangles, otherwise a box of "Center" and "Size" in the
// object's own space (a floor slab or a wall without a mesh). Either way the object's world pose,
// scale included, places the geometry.
//
// "Walkable" (default true): its upward faces become floor. False makes it block only (a wall, a
// table top agents must not walk onto); its tops are no floor, its sides keep agents away.
//
// Content: "engine.nav.NavMeshSurface" with "Walkable", "Center", "Size" and "enabled". The
// geometry is read when the mesh is built, and again after the object moves (NavWorld.h); a
// changed mesh or field needs NavWorld::Rebuild().
class NavMeshSurface final : public Component {
public:
    PIM_REFLECTABLE(NavMeshSurface);

    NavMeshSurface() = default;
    ~NavMeshSurface() override;

    bool Walkable = true;
    glm::vec3 Center{0.0F};
    glm::vec3 Size{1.0F};

    // The geometry as it is now, in world space: vertices and index triples.
    struct Triangles {
        std::vector<glm::vec3> Vertices;
        std::vector<int> Indices;
    };
    Triangles WorldTriangles() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;
    class NavWorld* world = nullptr;
};

}  // namespace engine::nav
