#pragma once

// FixBodyConstraints: keeps a 3D body's frozen turns where they were when it was enabled. Frozen
// rotation axes stop forces from turning the body, but contacts and rounding still let the
// rotation creep; each physics step this puts the x, y and z parts of the body's rotation back
// to the remembered ones for each axis whose rotation the body's constraints freeze, keeps the
// current w, and writes the rotation back normalised (the mixed quaternion is not a unit one, and
// an unnormalised rotation would scale what the body draws and collides with).
//
// It needs a Rigidbody on its own object; without one it says so once and does nothing.

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace Pim {

class FixBodyConstraints : public engine::Component {
public:
    PIM_REFLECTABLE(FixBodyConstraints);

    // The body's rotation when the component was last enabled.
    const glm::quat& RotationAtEnable() const { return rotationAtEnable; }

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    glm::quat rotationAtEnable{1.0F, 0.0F, 0.0F, 0.0F};
    bool reportedNoBody = false;
};

}  // namespace Pim
