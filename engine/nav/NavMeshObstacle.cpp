/*
 * Registers a box with the current NavWorld and tells it whenever the obstacle is switched,
 * leaving changes to the mesh to the world. Registration happens in Awake, or in OnEnable if no
 * world was there earlier, and is undone by OnDestroy or the destructor.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <array>

#include "engine/core/Transform.h"
#include "engine/nav/NavWorld.h"

namespace engine::nav {

PIM_REFLECT(NavMeshObstacle, "engine.nav.NavMeshObstacle",
            .Base<Component>()
                .Field("Center", &NavMeshObstacle::Center)
                .Field("Size", &NavMeshObstacle::Size));

NavMeshObstacle::~NavMeshObstacle() {
    if (world != nullptr) {
        world->RemoveObstacle(*this);
    }
}

// The obstacle is known to the world from its first activation, switched on or off, since its
// ground must be cut into the mesh before it can be closed.
void NavMeshObstacle::Awake() {
    if (NavWorld* found = NavWorld::Current()) {
        found->AddObstacle(*this);
    }
}

void NavMeshObstacle::OnEnable() {
    // No world was current at Awake, so registration is tried again; it must come before the
    // switch is reported.
    if (world == nullptr) {
        Awake();
    }
    if (world != nullptr) {
        world->ObstacleSwitched(*this);
    }
}

// Reports the switch without unregistering, so the obstacle stays known to the world while off.
void NavMeshObstacle::OnDisable() {
    if (world != nullptr) {
        world->ObstacleSwitched(*this);
    }
}

void NavMeshObstacle::OnDestroy() {
    if (world != nullptr) {
        world->RemoveObstacle(*this);
    }
}

bool NavMeshObstacle::IsClosing() const {
    return IsActiveAndEnabled();
}

Bounds NavMeshObstacle::WorldBounds() const {
    const Transform& transform = GetTransform();
    const glm::vec3 half = glm::abs(Size) * 0.5F;
    Bounds box;
    bool first = true;
    // The three low bits of the counter choose the sides: corner 5 (binary 101) is +x, -y, +z. All
    // eight are transformed because rotation can make any of them the outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) != 0 ? 1.0F : -1.0F, (corner & 2) != 0 ? 1.0F : -1.0F,
                             (corner & 4) != 0 ? 1.0F : -1.0F);
        const glm::vec3 point = transform.TransformPoint(Center + sign * half);
        // Seeding the box with the first corner keeps a default Bounds from adding to the result.
        if (first) {
            box = Bounds(point, glm::vec3(0.0F));
            first = false;
        } else {
            box.Encapsulate(point);
        }
    }
    return box;
}

}  // namespace engine::nav
