#pragma once

// CameraAim: keeps a camera pitched towards the scene's CameraAimTarget, or holds it to a fixed
// view. Each frame, after all other per-frame work, while an aim target is enabled:
//   - with a rotation target (SetRotation), the goal is that transform's rotation;
//   - otherwise the goal looks along the direction to the aim target with its sideways part
//     removed (d projected on the camera's up and forward), keeping the camera's up: the camera
//     only pitches and never turns sideways; a target straight to the side leaves it as it is;
//   - the rotation is smoothed towards the goal over SmoothTime (no speed limit, the frame's
//     time).
// A scene that starts with no aim target is reported once ("No camera aim target for CameraAim
// to aim at").

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class CameraAim : public Utils::CustomComponent {
public:
    // Seconds.
    float SmoothTime = 0.5F;

    // Holds the camera to `target`'s rotation (null: aims at the target again).
    void SetRotation(engine::Transform* target);
    void UnsetRotation();
    engine::Transform* RotationTarget() const { return rotationTarget.Get(); }

    static void Reflect(engine::TypeBuilder<CameraAim>& type);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    // Degrees per second, the smoothing's own state.
    float vel = 0.0F;
    engine::Ref<engine::Transform> rotationTarget;
};

}  // namespace Pim
