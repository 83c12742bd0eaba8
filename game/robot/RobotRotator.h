#pragma once
// RobotRotator: lets the child spin the robot in the current box with a finger; the robot springs
// back to where it faced when the finger lifts.
//
// A touch that goes down on the rotator's touch area starts a spin (and stops the paint wheel
// taking touches until the finger lifts); sliding the finger across the whole screen width turns
// the robot one full turn the other way (times Sensitivity). The angle follows its target with a
// smooth damp of SmoothTime seconds, and the target returns to 0 when the finger lifts, so the
// robot springs back. Input starts disabled whenever the rotator is enabled.
//
// The touch area: the 3D collider on the rotator's object, switched on and off with the input;
// a rotator without one uses a box of TouchAreaSize metres centred on its object, axis-aligned in
// the world.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Ray.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace Pim {

class RobotRotator : public Utils::CustomComponent {
public:
    // The paint wheel (a component implementing IPaintInput); may be empty.
    engine::Ref<engine::Component> ColorWheel;
    // Seconds the angle takes to catch up with its target (roughly).
    float SmoothTime = 0.2F;
    // Turns per screen width swiped.
    float Sensitivity = 1.0F;
    // Metres; the touch area of a rotator without a collider.
    glm::vec3 TouchAreaSize{2.0F, 3.0F, 2.0F};

    // Stores the flag; a disabled rotator ignores touches.
    void SetInputEnabled(bool enabled);
    bool InputEnabled() const { return inputEnabled; }
    // The transform to spin; its world rotation now becomes the rotation it springs back to.
    void SetTarget(engine::Transform& target);
    // Degrees about the vertical axis, away from the base rotation.
    float CurrentAngle() const { return currentAngle; }
    bool Rotating() const { return rotating; }

    PIM_REFLECTABLE(RobotRotator);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool HitsTouchArea(const glm::vec2& screenPoint) const;
    void SetPaintInput(bool enabled);
    void StopRotating();

    glm::vec2 lastPointer{0.0F, 0.0F};
    bool pointerWasDown = false;
    bool inputEnabled = false;
    bool rotating = false;
    float currentAngle = 0.0F;
    float targetAngle = 0.0F;
    float angleVelocity = 0.0F;
    glm::quat baseRotation{1.0F, 0.0F, 0.0F, 0.0F};
    engine::Ref<engine::Transform> target;
};

}  // namespace Pim
