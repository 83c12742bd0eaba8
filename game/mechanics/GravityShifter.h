#pragma once

// GravityShifter: points the world's gravity where the device is tilted. Each physics step, with
// u the accelerometer reading made unit length, gravity = GravityMagnitude x (1 - |u.z|) x the
// direction of (u.x, u.y): held upright it pulls down the screen, tilted it pulls towards the
// lowered edge, and lying flat (face up or down) it pulls nowhere. A reading of (nearly) nothing
// leaves gravity as it is.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class GravityShifter : public engine::Component {
public:
    // Metres per second squared.
    float GravityMagnitude = 9.81F;

    static void Reflect(engine::TypeBuilder<GravityShifter>& type);

protected:
    void FixedUpdate() override;
};

}  // namespace Pim
