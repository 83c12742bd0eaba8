#pragma once
// What the robot rotator asks of the paint wheel: to stop taking touches while a finger spins the
// robot, so one swipe never both turns the robot and drags paint. The paint wheel implements it;
// the rotator finds it as the component named in its ColorWheel field.

namespace Pim {

class IPaintInput {
public:
    virtual void SetInputEnabled(bool enabled) = 0;

protected:
    ~IPaintInput() = default;
};

}  // namespace Pim
