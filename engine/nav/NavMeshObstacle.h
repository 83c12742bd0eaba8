#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/math/Bounds.h"
#include "engine/reflect/Reflect.h"

namespace engine::nav {

// A box that closes the navigation mesh under it while the obstacle is enabled on an active
// object: "Center" and "Size" in the object's own space; the world box around it (plus the agent
// radius) is what agents keep out of. Switching it off opens that ground again at once.
//
// The box is cut into the mesh when the mesh is built (NavWorld.h), whether the obstacle is on or
// off then; an obstacle made later, moved or destroyed has the mesh built again.
//
// Content: "engine.nav.NavMeshObstacle" with "Center", "Size" and "enabled".
class NavMeshObstacle final : public Component {
public:
    PIM_REFLECTABLE(NavMeshObstacle);

    NavMeshObstacle() = default;
    ~NavMeshObstacle() override;

    glm::vec3 Center{0.0F};
    glm::vec3 Size{1.0F};

    // Whether it closes its ground now (enabled on an active object).
    bool IsClosing() const;
    // The world box around the obstacle as it is now.
    Bounds WorldBounds() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavWorld;
    class NavWorld* world = nullptr;
};

}  // namespace engine::nav
