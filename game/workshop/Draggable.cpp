/*
 * Eases an object after the pointer across a plane, from StartDragging until Update finds no
 * finite pointer position. The object's own flag drives the per-frame work and the static one
 * informs other code; StartDragging, Update and OnDisable change both together.
 */
#include "game/workshop/Draggable.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/math/SmoothDamp.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/framework/QuaternionExtensions.h"
#include "game/input/PlayerInput.h"

namespace Pim {

bool Draggable::CurrentlyDragging = false;

// Checks only this object's flag, so a caller must look at CurrentlyDragging itself to keep to one
// drag at a time. A refused call drops its onEnd and the running drag keeps its own. The
// velocities are zeroed so that a new drag does not inherit the last one's motion.
void Draggable::StartDragging(std::function<void()> onEnd) {
    if (dragging) {
        Warning("Already dragging");
        return;
    }
    dragging = true;
    CurrentlyDragging = true;
    positionVelocity = glm::vec3(0.0F);
    rotationVelocity = 0.0F;
    completion = std::move(onEnd);
}

void Draggable::StartDragging() {
    StartDragging(std::function<void()>{});
}

engine::Plane Draggable::CurrentPlane() const {
    if (const engine::Transform* plane = PlaneTransform.Get()) {
        return engine::Plane(plane->Forward(), plane->Position());
    }
    return DragPlane;
}

void Draggable::Update() {
    if (!dragging) {
        return;
    }
    const glm::vec2 pointer = Inputs::PlayerInput::GetInputPixel();
    if (std::isfinite(pointer.x) && std::isfinite(pointer.y)) {
        Follow(static_cast<float>(engine::Engine::Current().Time().DeltaTime()));
        return;
    }
    dragging = false;
    CurrentlyDragging = false;
    // The completion may destroy this object: nothing of it is touched afterwards.
    std::function<void()> onEnd = std::move(completion);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. Doing so
    // before OnDragEnded lets a listener start a new drag on this object without losing that
    // drag's completion.
    completion = {};
    OnDragEnded.Invoke();
    if (onEnd) {
        onEnd();
    }
}

void Draggable::Follow(float deltaSeconds) {
    const engine::render::Camera* camera = engine::render::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    const engine::Ray ray = camera->ScreenPointToRay(Inputs::PlayerInput::GetInputPixel());
    const engine::Plane plane = CurrentPlane();
    const std::optional<float> distance = plane.Raycast(ray);
    // Leaving early keeps both velocities, so the easing resumes where it stopped once the ray
    // meets the plane again.
    if (!distance) {
        return;
    }
    engine::Transform& transform = GetTransform();
    transform.SetPosition(engine::math::SmoothDamp(transform.Position(), ray.GetPoint(*distance),
                                                   positionVelocity, SmoothTime, deltaSeconds));
    transform.SetRotation(Utils::QuaternionExtensions::SmoothDamp(
        transform.Rotation(), TargetRotation, rotationVelocity, SmoothTime,
        std::numeric_limits<float>::infinity(), deltaSeconds));
}

void Draggable::OnDisable() {
    // The test matters: an idle draggable being disabled must not clear the shared flag while
    // another one is dragging. OnDragEnded is not raised on this path.
    if (dragging) {
        dragging = false;
        CurrentlyDragging = false;
        completion = {};
    }
}

// The cast selects the overload without parameters, as the bare name would be ambiguous.
void Draggable::Reflect(engine::TypeBuilder<Draggable>& type) {
    type.Name("Pim.Draggable")
        .Base<Utils::CustomComponent>()
        .Field("SmoothTime", &Draggable::SmoothTime)
        .Tooltip("seconds")
        .Field("PlaneTransform", &Draggable::PlaneTransform)
        .Field("TargetRotation", &Draggable::TargetRotation)
        .Field("OnDragEnded", &Draggable::OnDragEnded)
        .Method("StartDragging", static_cast<void (Draggable::*)()>(&Draggable::StartDragging));
}

}  // namespace Pim
