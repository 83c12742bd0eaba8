/*
 * Turns pointer movement into a goal rotation around a stored home and eases the object towards it
 * each frame. Start captures the home, the two setters replace it, and Update reads it afresh, so
 * a new home is taken up through the same smoothing rather than by a jump. Update leaves the
 * pointer, the limited goal and the drag flag behind for its next run.
 */
#include "game/camera/DragToPan.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/math/Rotation.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/framework/NumericExtensions.h"
#include "game/framework/QuaternionExtensions.h"
#include "game/input/PlayerInput.h"

namespace Pim {

void DragToPan::SetHomeRotation(const glm::quat& rotation) {
    homeRotation = rotation;
}

void DragToPan::SetDefaultHomeRotation() {
    homeRotation = defaultHomeRotation;
}

void DragToPan::Start() {
    homeRotation = GetTransform().Rotation();
    defaultHomeRotation = homeRotation;
}

void DragToPan::Update() {
    using Utils::NumericExtensions::IsReal;
    engine::Transform& transform = GetTransform();
    const glm::quat current = transform.Rotation();
    const glm::vec2 pointer = Inputs::PlayerInput::GetInputPixel();
    glm::quat goal = homeRotation;
    float smoothTime = SmoothTimeGoBack;
    // A touch has no earlier pointer in its first frame, lastInput still being NaN, so that frame
    // heads home and the drag can begin with the next.
    const bool dragged = EnableDragging && IsReal(pointer) && IsReal(lastInput);
    if (dragged) {
        // At least one pixel per axis, so the division below stays finite for a screen without a
        // size.
        const glm::vec2 screen =
            glm::max(glm::vec2(engine::input::Input::Current().ScreenSize()), glm::vec2(1.0F));
        // With Sensitivity 0.027777778 the factor is 10, so a move of a quarter of the width gives
        // 2.5 degrees.
        const glm::vec2 drag = Sensitivity * 360.0F * ((pointer - lastInput) / screen);
        // The drag turns the goal of the frame before, not the rotation the smoothing has
        // reached: turning from there would lose most of every frame's drag, and a drag across
        // the screen would turn the view by a fraction of its 10 degrees.
        const glm::quat from = dragging ? dragGoal : current;
        goal = from * engine::math::AngleAxis(drag.x, engine::math::AXIS_UP) *
               engine::math::AngleAxis(drag.y, -engine::math::AXIS_RIGHT);
        smoothTime = SmoothTimeDrag;
    }
    // Limiting before the goal is stored keeps excess drag from piling up: a goal 55 degrees out
    // is kept as 40, and dragging back shows at once.
    goal = engine::math::RotateTowards(homeRotation, goal, MaxAngle);
    dragging = dragged;
    dragGoal = goal;
    lastInput = pointer;
    const auto frame = static_cast<float>(engine::Engine::Current().Time().DeltaTime());
    // One velocity serves both drag and return, so letting go changes the goal without a break in
    // speed.
    transform.SetRotation(Utils::QuaternionExtensions::SmoothDamp(
        current, goal, velocity, smoothTime, std::numeric_limits<float>::infinity(), frame));
}

void DragToPan::Reflect(engine::TypeBuilder<DragToPan>& type) {
    type.Name("Pim.DragToPan")
        .Base<Utils::CustomComponent>()
        .Field("EnableDragging", &DragToPan::EnableDragging)
        .Field("MaxAngle", &DragToPan::MaxAngle)
        .Tooltip("degrees from home")
        .Field("Sensitivity", &DragToPan::Sensitivity)
        .Tooltip("turns per screen of drag")
        .Field("SmoothTimeDrag", &DragToPan::SmoothTimeDrag)
        .Tooltip("seconds")
        .Field("SmoothTimeGoBack", &DragToPan::SmoothTimeGoBack)
        .Tooltip("seconds")
        .Method("SetHomeRotation", &DragToPan::SetHomeRotation)
        .Method("SetDefaultHomeRotation", &DragToPan::SetDefaultHomeRotation);
}

}  // namespace Pim
