/*
 * Holds chosen position and rotation axes at the values they had when the component was enabled.
 * OnEnable takes the snapshot and FixedUpdate mixes it, axis by axis, with the current pose, so
 * other code can still move the unlocked axes between steps.
 */
#include "game/camera/LockTransform.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace Pim {
namespace {

// With only z locked, current (10, 20, 5) and locked (0, 0, 90) give (10, 20, 90).
glm::vec3 Pick(const glm::vec3& current, const glm::vec3& locked, const bool x, const bool y,
               const bool z) {
    return {x ? locked.x : current.x, y ? locked.y : current.y, z ? locked.z : current.z};
}

}  // namespace

// All axes are recorded whatever the flags say, so a lock switched on later holds the value from
// enabling, not from the moment of the switch.
void LockTransform::OnEnable() {
    const engine::Transform& transform = GetTransform();
    lockPosition = transform.Position();
    lockRotation = transform.EulerAngles();
}

void LockTransform::FixedUpdate() {
    engine::Transform& transform = GetTransform();
    // A pose with no locked axis is left untouched: going through Euler angles and back would
    // wear it down a little every step.
    if (LockPositionX || LockPositionY || LockPositionZ) {
        transform.SetPosition(
            Pick(transform.Position(), lockPosition, LockPositionX, LockPositionY, LockPositionZ));
    }
    // Tested apart from the position, so a position lock alone never sends the rotation through
    // Euler angles.
    if (LockRotationX || LockRotationY || LockRotationZ) {
        transform.SetEulerAngles(Pick(transform.EulerAngles(), lockRotation, LockRotationX,
                                      LockRotationY, LockRotationZ));
    }
}

void LockTransform::Reflect(engine::TypeBuilder<LockTransform>& type) {
    type.Name("Pim.LockTransform")
        .Field("LockPositionX", &LockTransform::LockPositionX)
        .Field("LockPositionY", &LockTransform::LockPositionY)
        .Field("LockPositionZ", &LockTransform::LockPositionZ)
        .Field("LockRotationX", &LockTransform::LockRotationX)
        .Field("LockRotationY", &LockTransform::LockRotationY)
        .Field("LockRotationZ", &LockTransform::LockRotationZ);
}

}  // namespace Pim
