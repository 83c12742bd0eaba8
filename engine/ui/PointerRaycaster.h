#pragma once

// A way for the pointer to reach objects that are not on a canvas: the 3D objects a camera
// shows. The event system asks every active and enabled raycaster when no screen canvas graphic
// is under the pointer, and the object of the nearest hit receives the pointer events, exactly as
// a widget would (PointerHandlers.h: the first object from it up through its ancestors with a
// receiver), unless a world-space canvas's graphic lies nearer along the ray (both measure from
// the camera's near plane). Raycasters of a higher Priority are asked first, and the first that
// hits wins; among equal priorities the nearer hit wins.

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

// What a raycaster found under a screen point.
struct PointerHit {
    GameObject* Object = nullptr;
    // World space: where the pointer's ray met the object, and the surface's unit normal there.
    glm::vec3 WorldPosition{0.0F};
    glm::vec3 WorldNormal{0.0F};
    // World units from the camera along the ray.
    float Distance = 0.0F;
};

class PointerRaycaster : public Component {
public:
    // The object under `screenPoint` (pixels, origin lower-left), or nothing.
    virtual std::optional<PointerHit> RaycastPointer(const glm::vec2& screenPoint) = 0;
    // Raycasters drawn on top (a camera of a higher depth) come first.
    virtual float Priority() const = 0;
};

}  // namespace engine::ui
