/*
 * Runs the lift as a machine with two states, standing and moving, stepped by FixedUpdate. Arrival
 * flips the direction and starts a pause; a blocked lift flips too but keeps moving without one. A
 * change of state or direction reaches the motor in the following step, because each step sets the
 * motor before it tests for the change.
 */
#include "game/mechanics/Elevator.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics2d/Body2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/mechanics/GameClock.h"

namespace Pim {
namespace {

// At the default ElevatorSpeed of 5 this asks for at least 0.5 m/s, or 0.25 m in half a second,
// well over the 0.1 m used to tell a blocked lift.
constexpr float MIN_SPEED_FRACTION = 0.1F;

}  // namespace
engine::physics2d::Body2D* Elevator::Lift() const {
    const engine::physics2d::SliderJoint2D* joint = Joint.Get();
    if (joint == nullptr) {
        return nullptr;
    }
    if (engine::physics2d::Body2D* connected = joint->ConnectedBody().Get()) {
        return connected;
    }
    return joint->AttachedBody();
}

// The joint must exist, which FixedUpdate checks first. Its own torque limit is passed back so
// that only the speed changes.
void Elevator::Drive(const float speed) {
    engine::physics2d::SliderJoint2D& joint = *Joint;
    joint.SetMotor({speed, joint.Motor().MaxMotorTorque});
    joint.SetUseMotor(true);
}

void Elevator::Start() {
    // Standing since a full pause ago: it leaves at the first step.
    standingStillStart = GameNow() - static_cast<double>(WaitAtStop);
}

void Elevator::FixedUpdate() {
    engine::physics2d::SliderJoint2D* joint = Joint.Get();
    engine::physics2d::Body2D* lift = Lift();
    if (joint == nullptr || lift == nullptr) {
        if (!reportedNoJoint) {
            reportedNoJoint = true;
            Warning("No slider Joint to lift with");
        }
        return;
    }
    const double now = GameNow();
    if (!Moving()) {
        Drive(0.0F);
        // Arrival has already flipped goingUp, so here it names the next trip. Being held does not
        // restart the pause, so a lift released late sets off without a new wait.
        const bool held = (WaitAtBottom && goingUp) || (WaitAtTop && !goingUp);
        if (!held && now - standingStillStart >= static_cast<double>(WaitAtStop)) {
            moving = true;
        }
        return;
    }
    const engine::physics2d::JointLimits2D limits = joint->Limits();
    const float range = limits.Max - limits.Min;
    // With limits 0 and 10 and the lift at 4, t is 0.4 going up and 0.6 going down.
    float t = range != 0.0F ? (joint->JointTranslation() - limits.Min) / range : 1.0F;
    if (!goingUp) {
        t = 1.0F - t;
    }
    // An ease-in-out curve is 0 at both ends: read as it stands, a lift at rest at an end would
    // never set off, and one near its end would crawl until it took itself for blocked.
    const float profile = std::max(MotorSpeedCurve.Evaluate(t), MIN_SPEED_FRACTION);
    Drive(ElevatorSpeed * (goingUp ? 1.0F : -1.0F) * profile);
    if (t >= 0.99F) {
        moving = false;
        standingStillStart = now;
        goingUp = !goingUp;
        positions.clear();
        return;
    }
    positions.push_back({now, lift->GetTransform().Position()});
    while (!positions.empty() && now - positions.front().Time > 1.0) {
        positions.pop_front();
    }
    if (positions.size() >= 2 && positions.back().Time - positions.front().Time > 0.5 &&
        glm::distance(positions.back().Position, positions.front().Position) < 0.1F) {
        goingUp = !goingUp;
        // Without this the old samples would pass the test again in the next step and flip the
        // direction straight back.
        positions.clear();
    }
}

PIM_REFLECT(Elevator, "Pim.Elevator",
            .Base<Utils::CustomComponent>()
                .Field("Joint", &Elevator::Joint)
                .Field("ElevatorSpeed", &Elevator::ElevatorSpeed)
                .Tooltip("metres per second")
                .Field("WaitAtStop", &Elevator::WaitAtStop)
                .Tooltip("seconds")
                .Field("MotorSpeedCurve", &Elevator::MotorSpeedCurve)
                .Field("WaitAtTop", &Elevator::WaitAtTop)
                .Field("WaitAtBottom", &Elevator::WaitAtBottom)
                .Method("SetWaitAtTop", &Elevator::SetWaitAtTop)
                .Method("SetWaitAtBottom", &Elevator::SetWaitAtBottom));

}  // namespace Pim
