#pragma once

// MoveAlongTrack: a platform pulled by a target joint along a track of points, there and back.
// It starts on the first point and sets off at once; the joint's target travels at MovingSpeed
// (metres per second) from point to point, never past one, and waits WaitTime seconds at either
// end before turning back: A -> B -> C, wait, C -> B -> A, wait, ...
//
// Two equal consecutive points are an error ("zorbulon", each step it is met) and the target
// stays where it is. A track of fewer than two points, or no joint, is reported once and nothing
// moves.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Joint2D.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class MoveAlongTrack : public Utils::CustomComponent {
public:
    enum class State { Waiting = 0, Moving = 1 };

    engine::Ref<engine::physics2d::TargetJoint2D> Joint;
    std::vector<engine::Ref<engine::Transform>> Targets;
    // Seconds.
    float WaitTime = 1.0F;
    // Metres per second.
    float MovingSpeed = 1.0F;

    State CurrentState() const { return currentState; }
    int WaitingAt() const { return waitingAt; }
    int MovingTo() const { return movingTo; }

    static void Reflect(engine::TypeBuilder<MoveAlongTrack>& type);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    bool Usable();
    glm::vec2 Point(int index) const;
    void WaitAt(int index, double now);

    State currentState = State::Waiting;
    double startWaiting = 0.0;
    int waitingAt = 0;
    int movingFrom = 0;
    int movingTo = 0;
    bool reported = false;
};

}  // namespace Pim
