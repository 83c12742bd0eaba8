#pragma once

// LockTransform: pins chosen axes of an object's world position and rotation. When enabled it
// records the position and the rotation's Euler angles (degrees); each physics step every locked
// axis takes its recorded value back and every other axis keeps what it has, and the position
// and angles are written back. A rotation locked only about z keeps its roll while the object
// turns freely about x and y.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class LockTransform : public engine::Component {
public:
    bool LockPositionX = false;
    bool LockPositionY = false;
    bool LockPositionZ = false;
    bool LockRotationX = false;
    bool LockRotationY = false;
    bool LockRotationZ = false;

    // What the locked axes hold: recorded at the last enable.
    const glm::vec3& LockedPosition() const { return lockPosition; }
    const glm::vec3& LockedRotation() const { return lockRotation; }

    static void Reflect(engine::TypeBuilder<LockTransform>& type);

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    glm::vec3 lockPosition{0.0F};
    // Euler angles, degrees.
    glm::vec3 lockRotation{0.0F};
};

}  // namespace Pim
