#pragma once

// Lets the pointer reach the 3D colliders its camera shows: put it on an object with a Camera.
// For a screen point inside the camera's viewport it casts the camera's ray through the point
// (Camera::ScreenPointToRay) into the current 3D world, up to the camera's far clip, against the
// layers of EventMask that the camera also draws; the nearest collider's object then gets the
// same pointer events (down, up, click, drag) that widgets get. Cameras of a higher Depth are
// asked first. Without a camera on its object, or on one that draws into a picture
// (TargetTexture), it finds nothing.
//
// Content: "engine.physics3d.PhysicsRaycaster" with "EventMask" (a layer mask, default every
// layer) and "HitTriggers" (default true: trigger colliders catch the pointer too).

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/physics3d/PhysicsTypes.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/PointerRaycaster.h"

namespace engine::physics3d {

class PhysicsRaycaster final : public ui::PointerRaycaster {
public:
    PIM_REFLECTABLE(PhysicsRaycaster);

    std::uint32_t EventMask = ALL_LAYERS;
    bool HitTriggers = true;

    // The nearest collider under the screen point (pixels, origin lower-left), or nothing.
    std::optional<RaycastHit> Raycast(const glm::vec2& screenPoint) const;

    std::optional<ui::PointerHit> RaycastPointer(const glm::vec2& screenPoint) override;
    // The camera's depth.
    float Priority() const override;
};

}  // namespace engine::physics3d
