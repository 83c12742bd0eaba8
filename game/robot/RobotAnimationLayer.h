#pragma once
// The mood layers of a robot's animation, and what a robot model asks of the component that
// animates it.
//
// A part names the mood it gives the robot (RobotPart::RobotMood); a model that receives the
// part hands that mood to the first IRobotAnimation on its own object or below it. The
// animation component itself lives with the characters; a model without one simply keeps no
// mood.

#include <cstdint>

namespace Pim {

// Registered as "Pim.RobotAnimation.RobotLayer"; content writes the names.
enum class RobotLayer : std::int32_t {
    None = 0,
    Happy = 1,
    Moody = 2,
    Curious = 3,
    Angry = 4,
    Scared = 5,
    Tired = 6,
};

class IRobotAnimation {
public:
    // Weight 1 for `layer`, 0 for the other mood layers.
    virtual void SetLayer(int layer) = 0;
    // Settles into the standing pose, as a robot shown in a box stands.
    virtual void Stationary() {}
    // Forgets the standing pose, before the robot flies out of its box.
    virtual void ResetStationary() {}
    // Plays the animation of a robot that has just been put together.
    virtual void Assemble() {}

protected:
    ~IRobotAnimation() = default;
};

}  // namespace Pim
