/*
 * Turns a camera a little each frame towards a goal rotation. LateUpdate picks the goal, either
 * the rotation target's own rotation or a pitch-only look at the aim target, and smooths towards
 * it, carrying vel from one frame to the next. SetRotation and UnsetRotation only switch the
 * source of the goal, so a change of view is smoothed as well.
 */
#include "game/camera/CameraAim.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/math/Rotation.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/camera/CameraAimTarget.h"
#include "game/framework/QuaternionExtensions.h"

namespace Pim {

void CameraAim::SetRotation(engine::Transform* target) {
    rotationTarget = target;
}

void CameraAim::UnsetRotation() {
    rotationTarget.Reset();
}

void CameraAim::Start() {
    if (CameraAimTarget::Instance() == nullptr) {
        Warning("No camera aim target for CameraAim to aim at");
    }
}

void CameraAim::LateUpdate() {
    const CameraAimTarget* aim = CameraAimTarget::Instance();
    // This comes before the rotation target is looked at, so a fixed view also stands still while
    // no aim target is enabled.
    if (aim == nullptr || !aim->IsActiveAndEnabled()) {
        return;
    }
    engine::Transform& transform = GetTransform();
    const glm::quat current = transform.Rotation();
    glm::quat goal = current;
    if (const engine::Transform* fixed = rotationTarget.Get()) {
        goal = fixed->Rotation();
    } else {
        const glm::vec3 toTarget = aim->GetTransform().Position() - transform.Position();
        const glm::vec3 up = transform.Up();
        const glm::vec3 forward = transform.Forward();
        // Keeping only the up and forward parts drops the sideways one: with up (0,1,0), forward
        // (0,0,1) and toTarget (3,4,5), look is (0,4,5).
        const glm::vec3 look = up * glm::dot(up, toTarget) + forward * glm::dot(forward, toTarget);
        // A target straight to the side (or on the camera) gives no direction to pitch to.
        if (glm::dot(look, look) > 1e-12F) {
            goal = engine::math::LookRotation(look, up);
        }
    }
    const auto frame = static_cast<float>(engine::Engine::Current().Time().DeltaTime());
    // This runs even when the goal equals the current rotation, so vel keeps being updated.
    transform.SetRotation(Utils::QuaternionExtensions::SmoothDamp(
        current, goal, vel, SmoothTime, std::numeric_limits<float>::infinity(), frame));
}

void CameraAim::Reflect(engine::TypeBuilder<CameraAim>& type) {
    type.Name("Pim.CameraAim")
        .Base<Utils::CustomComponent>()
        .Field("SmoothTime", &CameraAim::SmoothTime)
        .Tooltip("seconds")
        .Method("SetRotation", &CameraAim::SetRotation)
        .Method("UnsetRotation", &CameraAim::UnsetRotation);
}

}  // namespace Pim
