#include "game/mechanics/FixBodyConstraints.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics3d/Rigidbody.h"

namespace Pim {

PIM_REFLECT(FixBodyConstraints, "Pim.FixBodyConstraints");

void FixBodyConstraints::OnEnable() {
    if (const auto* body = GetComponent<engine::physics3d::Rigidbody>()) {
        rotationAtEnable = body->Rotation();
    }
}

void FixBodyConstraints::FixedUpdate() {
    auto* body = GetComponent<engine::physics3d::Rigidbody>();
    if (body == nullptr) {
        if (!reportedNoBody) {
            reportedNoBody = true;
            engine::Log::Warning("FixBodyConstraints needs a 3D rigid body on its object", this);
        }
        return;
    }
    const bool frozen[3] = {body->FreezesRotationAbout(0), body->FreezesRotationAbout(1),
                            body->FreezesRotationAbout(2)};
    if (!frozen[0] && !frozen[1] && !frozen[2]) {
        return;
    }
    const glm::quat current = body->Rotation();
    glm::quat rotation = current;
    if (frozen[0]) {
        rotation.x = rotationAtEnable.x;
    }
    if (frozen[1]) {
        rotation.y = rotationAtEnable.y;
    }
    if (frozen[2]) {
        rotation.z = rotationAtEnable.z;
    }
    const float length = glm::length(rotation);
    // Only a rotation of all zeros has no direction; it keeps the remembered one.
    const glm::quat mended = length > 0.0F ? rotation / length : rotationAtEnable;
    // Writing a rotation wakes the body: a body already where it should be is left to sleep.
    if (mended != current) {
        body->SetRotation(mended);
    }
}

}  // namespace Pim
