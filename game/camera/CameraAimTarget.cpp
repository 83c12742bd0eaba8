/*
 * Keeps one shared reference to the aim target enabled last. OnEnable overwrites it and OnDisable
 * clears it only for its holder.
 */
#include "game/camera/CameraAimTarget.h"

#include "engine/reflect/TypeRegistry.h"

namespace Pim {
namespace {

engine::Ref<CameraAimTarget>& AimTargetSlot() {
    static engine::Ref<CameraAimTarget> instance;
    return instance;
}

constexpr const char* MULTIPLE = "Multiple CameraAimTarget instances detected";

}  // namespace

CameraAimTarget* CameraAimTarget::Instance() {
    return AimTargetSlot().Get();
}

void CameraAimTarget::OnEnable() {
    if (Instance() != nullptr) {
        Warning(MULTIPLE);
    }
    AimTargetSlot() = this;
}

void CameraAimTarget::OnDisable() {
    // With A and then B enabled, disabling B empties the slot and does not bring A back; disabling
    // A afterwards finds no instance and warns.
    if (Instance() == nullptr) {
        Warning(MULTIPLE);
    }
    // Only the instance itself steps down: another target going away leaves it aimed at.
    if (Instance() == this) {
        AimTargetSlot().Reset();
    }
}

void CameraAimTarget::Reflect(engine::TypeBuilder<CameraAimTarget>& type) {
    type.Name("Pim.CameraAimTarget").Base<Utils::CustomComponent>();
}

}  // namespace Pim
