#pragma once

// Draggable: makes its object follow the finger on a plane. One drag runs at a time across the
// whole game: CurrentlyDragging is set while any draggable drags, and the shelf and the paint
// wheel start no new drag while it is.
//
// StartDragging(completion) on a draggable that is already dragging only warns "Already
// dragging". Otherwise the drag runs until no pointer is down: each frame, the ray from the main
// camera through the pointer (PlayerInput::GetInputPixel) meets the drag plane, and the object's
// world position eases towards that point (SmoothDamp over SmoothTime seconds) and its world
// rotation towards TargetRotation (the rotation smooth-damp of QuaternionExtensions, same time,
// no speed limit). A frame without a main camera or where the ray misses the plane leaves the
// object where it is. When the pointer is up the drag ends: Dragging and CurrentlyDragging are
// cleared, OnDragEnded is raised and the completion runs (it may destroy the object).
//
// The drag plane is PlaneTransform's, read each frame (through its position, facing its
// forward), when the scene names one; otherwise DragPlane, which code sets. A draggable disabled
// or destroyed while it drags ends the drag without its completion and clears CurrentlyDragging,
// so a lost object never locks every other drag.

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/math/Plane.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace engine {
class Transform;
}

namespace Pim {

class Draggable : public Utils::CustomComponent {
public:
    // Process-wide: a draggable is dragging.
    static bool CurrentlyDragging;

    // Designer-set.
    // Seconds the object takes, roughly, to catch up with the finger.
    float SmoothTime = 0.25F;
    // The plane to drag on when PlaneTransform is empty; by default the plane z = 0, facing the
    // camera of a side-on scene.
    engine::Plane DragPlane{glm::vec3(0.0F, 0.0F, -1.0F), glm::vec3(0.0F)};
    // The drag plane from the scene: through this transform, facing its forward.
    engine::Ref<engine::Transform> PlaneTransform;
    // World rotation the object turns to while dragged.
    glm::quat TargetRotation{1.0F, 0.0F, 0.0F, 0.0F};
    // Raised when a drag ends, before the completion.
    engine::EventHook<> OnDragEnded;

    bool Dragging() const { return dragging; }

    void StartDragging(std::function<void()> completion);
    // The scene event's form: a drag without a completion (OnDragEnded tells the scene).
    void StartDragging();

    // The plane this frame's drag uses.
    engine::Plane CurrentPlane() const;

    PIM_REFLECTABLE(Draggable);

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Follow(float deltaSeconds);

    bool dragging = false;
    glm::vec3 positionVelocity{0.0F};
    float rotationVelocity = 0.0F;
    std::function<void()> completion;
};

}  // namespace Pim
