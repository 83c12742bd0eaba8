/*
 * Turns a screen point into a pointer hit on a 3D collider. Raycast finds the nearest hit through
 * the camera on the same object, and RaycastPointer repacks it for the UI. The camera and the
 * current world are looked up on each call, so a change to either counts at once.
 */
#include "engine/physics3d/pointer/PhysicsRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace engine::physics3d {

PIM_REFLECT(PhysicsRaycaster, "engine.physics3d.PhysicsRaycaster",
            .Base<Component>()
                .Field("EventMask", &PhysicsRaycaster::EventMask)
                .Field("HitTriggers", &PhysicsRaycaster::HitTriggers));

std::optional<RaycastHit> PhysicsRaycaster::Raycast(const glm::vec2& screenPoint) const {
    const auto* camera = GetGameObject().GetComponent<render::Camera>();
    PhysicsWorld* world = PhysicsWorld::Current();
    // A camera that draws into a picture shows nothing at the screen's pixels.
    if (camera == nullptr || world == nullptr || !camera->IsActiveAndEnabled() ||
        !camera->TargetTexture.empty() || !camera->PixelRect().Contains(screenPoint)) {
        return std::nullopt;
    }
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    // A layer needs its bit in both masks: EventMask 6 with CullingMask 3 leaves 2.
    return world->Raycast(ray, camera->FarClip, EventMask & camera->CullingMask,
                          HitTriggers ? TriggerQuery::Include : TriggerQuery::Ignore);
}

std::optional<ui::PointerHit> PhysicsRaycaster::RaycastPointer(const glm::vec2& screenPoint) {
    const std::optional<RaycastHit> hit = Raycast(screenPoint);
    // The collider handle can be empty even in a hit, and the object is read through it below.
    if (!hit || hit->Collider.Get() == nullptr) {
        return std::nullopt;
    }
    ui::PointerHit found;
    found.Object = &hit->Collider->GetGameObject();
    found.WorldPosition = hit->Point;
    found.WorldNormal = hit->Normal;
    found.Distance = hit->Distance;
    return found;
}

float PhysicsRaycaster::Priority() const {
    const auto* camera = GetGameObject().GetComponent<render::Camera>();
    // Without a camera the order hardly matters, as Raycast then finds nothing.
    return camera != nullptr ? camera->Depth : 0.0F;
}

}  // namespace engine::physics3d
