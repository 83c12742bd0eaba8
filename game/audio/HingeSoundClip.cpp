/*
 * Watches a hinge joint each physics step and sounds its stops, louder the faster it turns there;
 * between the limits it starts nothing.
 */
#include "game/audio/HingeSoundClip.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

PIM_REFLECT(HingeSoundClip, "Pim.HingeSoundClip",
            .Base<Utils::CustomComponent>()
                .Field("VelocityToStrength", &HingeSoundClip::VelocityToStrength)
                .Field("Sensitivity", &HingeSoundClip::Sensitivity)
                .Field("UpperLimitSound", &HingeSoundClip::UpperLimitSound)
                .Field("LowerLimitSound", &HingeSoundClip::LowerLimitSound));

void HingeSoundClip::OnDisable() {
    UpperLimitSound.Stop();
    LowerLimitSound.Stop();
}

void HingeSoundClip::FixedUpdate() {
    if (joint.Get() == nullptr) {
        joint = GetComponent<engine::physics2d::HingeJoint2D>();
    }
    const engine::physics2d::HingeJoint2D* hinge = joint.Get();
    if (hinge == nullptr || !hinge->IsActiveAndEnabled() || !hinge->UseLimits()) {
        return;
    }
    // The sign is dropped so both directions of swing count: -90 degrees per second at 0.01 gives
    // 0.9.
    const float strength = std::abs(hinge->JointSpeed()) * VelocityToStrength;
    // Written as a negated test so that a NaN strength also returns here.
    if (!(strength > Sensitivity)) {
        return;
    }
    // The sound is asked for again on each step spent fast enough at a limit, not just on arrival.
    switch (hinge->LimitState()) {
        case engine::physics2d::JointLimitState2D::UpperLimit:
            UpperLimitSound.Play3D(GetTransform(), strength);
            break;
        case engine::physics2d::JointLimitState2D::LowerLimit:
            LowerLimitSound.Play3D(GetTransform(), strength);
            break;
        default:
            break;
    }
}

}  // namespace Pim
