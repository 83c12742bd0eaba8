/*
 * Runs a hinge motor for a limited time through two states. Fling stamps the start time and enters
 * Flinging; Update watches the clock and returns to Ready.
 */
#include "game/mechanics/Catapult.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

// Without a hinge this only warns, on each call, and the states still advance as usual.
void Catapult::SetMotor(const bool on) {
    if (engine::physics2d::HingeJoint2D* hinge = Hinge.Get()) {
        hinge->SetUseMotor(on);
    } else {
        Warning("No Hinge to fling with");
    }
}

void Catapult::Start() {
    currentState = State::Ready;
    SetMotor(false);
}

void Catapult::Fling() {
    if (currentState != State::Ready) {
        return;
    }
    // Listeners run before the motor starts and while CurrentState still says Ready.
    OnFling.Invoke();
    OnFlingCommon.Invoke();
    flingStartTime = engine::Engine::Current().Time().Time();
    currentState = State::Flinging;
    SetMotor(true);
}

void Catapult::Update() {
    if (currentState != State::Flinging) {
        return;
    }
    // The motor stops on a frame, not at an exact time: flung at 10.0 with a DelayTime of 0.5, it
    // still runs at 10.5 and stops at the next frame after that.
    if (engine::Engine::Current().Time().Time() - flingStartTime > static_cast<double>(DelayTime)) {
        SetMotor(false);
        currentState = State::Ready;
    }
}

PIM_REFLECT(Catapult, "Pim.Catapult",
            .Base<Utils::CustomComponent>()
                .Field("Hinge", &Catapult::Hinge)
                .Field("DelayTime", &Catapult::DelayTime)
                .Tooltip("seconds")
                .Field("OnFling", &Catapult::OnFling)
                .Field("OnFlingCommon", &Catapult::OnFlingCommon)
                .Method("Fling", &Catapult::Fling));

}  // namespace Pim
