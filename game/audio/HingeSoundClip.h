#pragma once

// HingeSoundClip: a swinging door or lever that clicks at its stops. Each physics step, while the
// object's HingeJoint2D is active, enabled and uses limits: strength = |joint speed| (degrees per
// second) x VelocityToStrength; above Sensitivity, UpperLimitSound plays following the object at
// the upper limit and LowerLimitSound at the lower one (the clips clamp strengths to 1).

#include "engine/core/Ref.h"
#include "engine/physics2d/Joint2D.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class HingeSoundClip : public Utils::CustomComponent {
public:
    // Strength per degree per second.
    float VelocityToStrength = 0.0F;
    float Sensitivity = 0.02F;
    Audio::SoundClip UpperLimitSound;
    Audio::SoundClip LowerLimitSound;

    static void Reflect(engine::TypeBuilder<HingeSoundClip>& type);

protected:
    void FixedUpdate() override;
    void OnDisable() override;

private:
    engine::Ref<engine::physics2d::HingeJoint2D> joint;
};

}  // namespace Pim
