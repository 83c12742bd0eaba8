#pragma once

// ElevatorShaft: the moving part of the loading screen's elevator. Each frame it reads the
// elevator animation's float parameter SpeedParameterName and moves the children of its object
// (the shaft's floor marks) by it: up while the cabin goes down (a positive speed), down while
// it goes up, each wrapped into a band WrapHeight high around the object, so the marks stream
// past for as long as the loading screen is up. A missing animation, or a speed of 0, moves
// nothing.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class ElevatorShaft : public engine::Component {
public:
    engine::Ref<engine::Animator> Elevator;
    std::string SpeedParameterName = "speed";
    // How far the marks move per second at speed 1, world units.
    float UnitsPerSecond = 6.0F;
    // Height of the band the marks wrap around in, world units; 0 or less: no wrapping.
    float WrapHeight = 12.0F;

    static void Reflect(engine::TypeBuilder<ElevatorShaft>& type);

protected:
    void Update() override;
};

}  // namespace Pim
