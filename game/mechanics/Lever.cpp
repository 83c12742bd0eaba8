/*
 * Drives a hinged arm by a motor whose direction follows the side of zero the arm is on, and
 * raises events when the arm changes sides. Each fixed step compares the sign of the arm's angle
 * with that of angleLastFrame, which Start fills in first. Arm has to be called before LeverJoint
 * is dereferenced, since a non-null result shows that the joint is there.
 */
#include "game/mechanics/Lever.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {
namespace {

// Brings an angle into (-180, 180] so that its sign tells the side: 350 becomes -10, and -180
// becomes 180. fmod keeps the sign of its input, hence a correction in both directions.
float Normalised(const float degrees) {
    float angle = std::fmod(degrees, 360.0F);
    if (angle > 180.0F) {
        angle -= 360.0F;
    } else if (angle <= -180.0F) {
        angle += 360.0F;
    }
    return angle;
}

// Zero counts as positive, so the motor has a direction even with the arm at exactly 0.
float Sign(const float value) {
    return value >= 0.0F ? 1.0F : -1.0F;
}

}  // namespace

engine::physics2d::Body2D* Lever::Arm() {
    engine::physics2d::HingeJoint2D* joint = LeverJoint.Get();
    if (joint == nullptr) {
        // Arm runs on every fixed step, so the flag limits the warning to one.
        if (!reportedNoJoint) {
            reportedNoJoint = true;
            Warning("No LeverJoint to turn");
        }
        return nullptr;
    }
    // The connected body is taken as the arm if there is one, otherwise the body the joint sits
    // on.
    if (engine::physics2d::Body2D* connected = joint->ConnectedBody().Get()) {
        return connected;
    }
    return joint->AttachedBody();
}

void Lever::Start() {
    if (engine::physics2d::Body2D* arm = Arm()) {
        // Gives the first step a measured angle to compare with, so an arm that starts on the
        // negative side is not taken for a pull.
        angleLastFrame = Normalised(arm->GetTransform().EulerAngles().z);
    }
}

void Lever::FixedUpdate() {
    engine::physics2d::Body2D* arm = Arm();
    if (arm == nullptr) {
        return;
    }
    const float angle = Normalised(arm->GetTransform().EulerAngles().z);
    engine::physics2d::HingeJoint2D& joint = *LeverJoint;
    joint.SetMotor({Sign(angle) * MotorSpeed, MotorForce});
    joint.SetUseMotor(true);
    if (Sign(angle) != Sign(angleLastFrame)) {
        // Going from 5 to -5 degrees passes true and raises the On events too; going from -5 to 5
        // passes false and raises only the first two.
        const bool leftPositive = angleLastFrame >= 0.0F;
        OnLeverPulled.Invoke(leftPositive);
        OnLeverPulledCommon.Invoke(leftPositive);
        if (leftPositive) {
            OnLeverPulledOn.Invoke();
            OnLeverPulledOnCommon.Invoke();
        }
    }
    angleLastFrame = angle;
    if (!LeverSound.SoundGroups.empty()) {
        // The absolute value makes both turning directions sound alike: -30 with a ratio of 0.1
        // gives a strength of 3.
        LeverSound.Play3D(GetTransform(),
                          std::abs(arm->AngularVelocity()) * VelocityToStrengthRatio);
    }
}

PIM_REFLECT(Lever, "Pim.Lever",
            .Base<Utils::CustomComponent>()
                .Field("MotorForce", &Lever::MotorForce)
                .Tooltip("newton-metres")
                .Field("MotorSpeed", &Lever::MotorSpeed)
                .Tooltip("degrees per second")
                .Field("LeverJoint", &Lever::LeverJoint)
                .Field("LeverSound", &Lever::LeverSound)
                .Field("VelocityToStrengthRatio", &Lever::VelocityToStrengthRatio)
                .Field("OnLeverPulled", &Lever::OnLeverPulled)
                .Field("OnLeverPulledCommon", &Lever::OnLeverPulledCommon)
                .Field("OnLeverPulledOn", &Lever::OnLeverPulledOn)
                .Field("OnLeverPulledOnCommon", &Lever::OnLeverPulledOnCommon));

}  // namespace Pim
