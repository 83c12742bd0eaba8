/*
 * Turns a target transform by an angle that eases towards a goal set by the pointer. SetTarget
 * supplies the transform and its rest rotation; without a target, Update returns at once.
 * Otherwise each Update reads the pointer, starts, continues or ends a spin, then damps the angle
 * and writes the rotation. The paint wheel is switched off while a spin lasts, and StopRotating
 * switches it back on. Enabling the component turns input off, so SetInputEnabled(true) has to
 * come after that.
 */
#include "game/robot/RobotRotator.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/SmoothDamp.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/paint/IPaintInput.h"

namespace Pim {

PIM_REFLECT(RobotRotator, "Pim.RobotRotator",
            .Base<Utils::CustomComponent>()
                .Field("ColorWheel", &RobotRotator::ColorWheel)
                .Field("SmoothTime", &RobotRotator::SmoothTime)
                .Field("Sensitivity", &RobotRotator::Sensitivity)
                .Field("TouchAreaSize", &RobotRotator::TouchAreaSize)
                .Method("SetInputEnabled", &RobotRotator::SetInputEnabled));

namespace {

struct Pointer {
    bool Down = false;
    glm::vec2 Position{0.0F, 0.0F};
};

// The first finger, else the left mouse button.
Pointer ReadPointer() {
    const engine::input::Input& input = engine::input::Input::Current();
    if (input.TouchCount() > 0) {
        return {true, input.GetTouch(0).Position};
    }
    return {input.GetMouseButton(engine::input::MouseButton::Left), input.MousePosition()};
}

}  // namespace

// A running spin is not ended here: the next Update that has a target sees the flag off and calls
// StopRotating.
void RobotRotator::SetInputEnabled(bool enabled) {
    inputEnabled = enabled;
    if (auto* collider = GetGameObject().GetComponent<engine::physics3d::Collider>()) {
        collider->SetEnabled(enabled);
    }
}

void RobotRotator::SetTarget(engine::Transform& transform) {
    target = engine::Ref<engine::Transform>(transform);
    baseRotation = transform.Rotation();
}

void RobotRotator::OnEnable() {
    SetInputEnabled(false);
}

void RobotRotator::OnDisable() {
    // currentAngle is kept, so after enabling again the robot eases on from where it stood instead
    // of jumping.
    targetAngle = 0.0F;
    angleVelocity = 0.0F;
}

void RobotRotator::SetPaintInput(bool enabled) {
    if (auto* wheel = dynamic_cast<IPaintInput*>(ColorWheel.Get())) {
        wheel->SetInputEnabled(enabled);
    }
}

void RobotRotator::StopRotating() {
    // Update comes here on every frame without a press, so the wheel is switched on only when a
    // spin really ends.
    if (rotating) {
        SetPaintInput(true);
    }
    rotating = false;
    targetAngle = 0.0F;
}

bool RobotRotator::HitsTouchArea(const glm::vec2& screenPoint) const {
    const engine::render::Camera* camera = engine::render::Camera::Main();
    if (camera == nullptr) {
        return false;
    }
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    // A collider decides alone: when the ray misses it, the box is not tried.
    if (const auto* collider = GetGameObject().GetComponent<engine::physics3d::Collider>()) {
        return collider->Raycast(ray).has_value();
    }
    return engine::Bounds(GetTransform().Position(), TouchAreaSize).IntersectRay(ray).has_value();
}

void RobotRotator::Update() {
    engine::Transform* spun = target.Get();
    if (spun == nullptr) {
        return;
    }
    const Pointer pointer = ReadPointer();
    if (inputEnabled) {
        // Only the frame of the press is tested against the touch area, so a finger that lands
        // outside and slides in starts nothing.
        if (pointer.Down && !pointerWasDown) {
            rotating = HitsTouchArea(pointer.Position);
            targetAngle = 0.0F;
            if (rotating) {
                SetPaintInput(false);
            }
        } else if (!pointer.Down) {
            StopRotating();
        } else if (rotating) {
            const engine::render::Camera* camera = engine::render::Camera::Main();
            const float width = camera != nullptr ? camera->ScreenSize().x : 0.0F;
            if (width > 0.0F) {
                // Only the movement since the last frame is added. With Sensitivity 1, sliding 480
                // pixels right on a screen 1920 wide adds -90 degrees.
                targetAngle += Sensitivity * -360.0F * (pointer.Position.x - lastPointer.x) / width;
            }
        } else {
            targetAngle = 0.0F;
        }
    } else {
        StopRotating();
    }
    const auto deltaTime = static_cast<float>(engine::Engine::Current().Time().DeltaTime());
    currentAngle =
        engine::math::SmoothDamp(currentAngle, targetAngle, angleVelocity, SmoothTime, deltaTime);
    // Built from baseRotation each frame, so turns never pile up; multiplying on the right turns
    // about the robot's own Y axis.
    spun->SetRotation(baseRotation *
                      glm::angleAxis(glm::radians(currentAngle), glm::vec3(0.0F, 1.0F, 0.0F)));
    lastPointer = pointer.Position;
    pointerWasDown = pointer.Down;
}

}  // namespace Pim
