#pragma once

// Catapult: an arm on a hinge whose motor (speed and torque from the scene) flings what lies on
// it. Fling, only while Ready, raises OnFling and its Common list, switches the motor on and
// waits; the first frame more than DelayTime seconds later switches it off and the catapult is
// Ready again. A fling asked for meanwhile is ignored. The motor is off when it starts.

#include "engine/core/Ref.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/reflect/EventHook.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class Catapult : public Utils::CustomComponent {
public:
    enum class State { Ready = 0, Flinging = 1 };

    engine::Ref<engine::physics2d::HingeJoint2D> Hinge;
    // Seconds the motor runs.
    float DelayTime = 0.5F;
    engine::EventHook<> OnFling;
    engine::EventHook<> OnFlingCommon;

    void Fling();
    State CurrentState() const { return currentState; }

    static void Reflect(engine::TypeBuilder<Catapult>& type);

protected:
    void Start() override;
    void Update() override;

private:
    void SetMotor(bool on);

    State currentState = State::Ready;
    double flingStartTime = -1.0;
};

}  // namespace Pim
