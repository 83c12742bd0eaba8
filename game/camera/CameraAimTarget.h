#pragma once

// CameraAimTarget: the one point in a scene that camera aims pitch towards. Enabling one while
// another is enabled, or disabling one when none is registered, is reported
// ("Multiple CameraAimTarget instances detected"); the last one enabled is the Instance, until
// it is disabled (disabling another one leaves it the Instance).

#include "engine/core/Ref.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class CameraAimTarget : public Utils::CustomComponent {
public:
    // The enabled aim target, or null.
    static CameraAimTarget* Instance();

    static void Reflect(engine::TypeBuilder<CameraAimTarget>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Pim
