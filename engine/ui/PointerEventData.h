#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {

// One pointer event as the event system delivers it. Handlers get it by reference for the length
// of the call; it is not kept (copy what is needed). Positions are screen pixels, origin
// lower-left, y up; for a receiver on a world-space canvas, pixels of the canvas's plane (the
// units of its rectangles), where the pointer's ray meets it.
struct PointerEventData {
    // The finger (0, 1, ...) or the mouse (its own id, whatever the feeder chose).
    int PointerId = 0;
    glm::vec2 Position{0.0F};
    // Where the pointer went down (equal to Position before it did).
    glm::vec2 PressPosition{0.0F};
    // Movement since the pointer's previous sample.
    glm::vec2 Delta{0.0F};
    // The pointer has moved more than the drag threshold from PressPosition since it went down:
    // the gesture is a drag, and its release is no click.
    bool IsDrag = false;
    // The object the pointer is over now (the topmost raycast target), or empty.
    Ref<GameObject> Hovered;
    // When Hovered is a 3D object (a PointerRaycaster found it, PointerRaycaster.h): where the
    // pointer's ray meets it and the surface's unit normal there, world space; zero otherwise.
    glm::vec3 WorldPosition{0.0F};
    glm::vec3 WorldNormal{0.0F};
    // The object that took the pointer-down, or empty.
    Ref<GameObject> PressTarget;
};

}  // namespace engine::ui
