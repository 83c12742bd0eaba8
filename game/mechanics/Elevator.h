#pragma once

// Elevator: a lift on a slider joint, driven by its motor between the slider's limits.
//
// Each physics step while moving: progress t along the current direction (0 at the end it left,
// 1 at the one it heads for) gives the motor speed ElevatorSpeed x MotorSpeedCurve(t), never less
// than a tenth of ElevatorSpeed, upwards (towards the upper limit) or down; at t >= 0.99 it has
// arrived, stands and turns round. A lift that has moved less than 0.1 m in more than half a second
// is blocked and turns back. While standing the motor is still; after WaitAtStop seconds it sets
// off again, unless WaitAtBottom holds it at the bottom or WaitAtTop at the top. It starts at the
// bottom, going up, and sets off at the first step unless held there.
//
// The lift is the slider's connected body, or the slider's own body when it holds that to the
// world. A lift without its joint is reported once and does nothing.

#include <deque>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Joint2D.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class Elevator : public Utils::CustomComponent {
public:
    engine::Ref<engine::physics2d::SliderJoint2D> Joint;
    // Metres per second at curve value 1.
    float ElevatorSpeed = 5.0F;
    // Seconds.
    float WaitAtStop = 1.0F;
    engine::AnimationCurve MotorSpeedCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    bool WaitAtTop = false;
    bool WaitAtBottom = false;

    void SetWaitAtTop(bool wait) { WaitAtTop = wait; }
    void SetWaitAtBottom(bool wait) { WaitAtBottom = wait; }
    bool GoingUp() const { return goingUp; }
    bool Moving() const { return moving; }

    static void Reflect(engine::TypeBuilder<Elevator>& type);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    struct Location {
        double Time = 0.0;
        glm::vec3 Position{0.0F};
    };

    engine::physics2d::Body2D* Lift() const;
    void Drive(float speed);

    bool moving = false;
    // Game time the current pause began.
    double standingStillStart = 0.0;
    bool goingUp = true;
    std::deque<Location> positions;
    bool reportedNoJoint = false;
};

}  // namespace Pim
