#include "engine/physics2d/SurfaceEffector2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"

namespace engine::physics2d {

PIM_REFLECT(
    SurfaceEffector2D, "engine.physics2d.SurfaceEffector2D",
    .Field("Speed", &SurfaceEffector2D::Speed).Tooltip("metres per second along the surface"));

// The colliders find their effector when they are built; these tell the ones already built.
void SurfaceEffector2D::OnEnable() {
    for (Collider2D* collider : GetGameObject().GetComponents<Collider2D>()) {
        collider->effector = this;
    }
}

void SurfaceEffector2D::OnDisable() {
    for (Collider2D* collider : GetGameObject().GetComponents<Collider2D>()) {
        if (collider->effector == this) {
            collider->effector = nullptr;
        }
    }
}

}  // namespace engine::physics2d
