#pragma once

// Lever: a hinged arm that snaps to whichever side it is pushed to. The arm is LeverJoint's
// connected body (the joint's own body when the hinge holds it to the world); its side is the
// sign of its turn about the view axis, normalised to -180..180 degrees, 0 counting as the
// positive side.
//
// Each physics step the hinge motor drives the arm outwards on its side (speed sign(angle) x
// MotorSpeed, torque limit MotorForce). When the side changes, OnLeverPulled(p) and its Common
// list are raised with p = the side just left was the positive one, and when p is true also
// OnLeverPulledOn and its Common list. LeverSound plays at the lever with strength |arm angular
// speed| x VelocityToStrengthRatio. A lever without its joint is reported once and does nothing.

#include "engine/core/Ref.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/reflect/EventHook.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class Lever : public Utils::CustomComponent {
public:
    // Newton-metres.
    float MotorForce = 10.0F;
    // Degrees per second.
    float MotorSpeed = 100.0F;
    engine::Ref<engine::physics2d::HingeJoint2D> LeverJoint;
    Audio::SoundClip LeverSound;
    float VelocityToStrengthRatio = 0.01F;
    engine::EventHook<bool> OnLeverPulled;
    engine::EventHook<bool> OnLeverPulledCommon;
    engine::EventHook<> OnLeverPulledOn;
    engine::EventHook<> OnLeverPulledOnCommon;

    bool IsOn() const { return angleLastFrame >= 0.0F; }

    static void Reflect(engine::TypeBuilder<Lever>& type);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::physics2d::Body2D* Arm();

    // Degrees, -180..180.
    float angleLastFrame = 0.0F;
    bool reportedNoJoint = false;
};

}  // namespace Pim
