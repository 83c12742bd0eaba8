#pragma once

// HorizontalFOV: keeps the same view across the screen whatever its shape. Each frame the camera
// beside it gets the vertical field of view atan(tan(h) ÷ aspect), h being HorizontalFieldOfView
// and aspect the camera's width over height. The full angle goes through the tangent, not the
// half angle, so the "horizontal" angle is a tuning value rather than the exact angle across.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Utils {

class HorizontalFOV : public engine::Component {
public:
    // Degrees.
    float HorizontalFieldOfView = 60.0F;

    // The vertical field of view, degrees, for `aspect` (width over height).
    static float VerticalFieldOfView(float horizontalDegrees, float aspect);

    static void Reflect(engine::TypeBuilder<HorizontalFOV>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::render::Camera> camera;
};

}  // namespace Pim::Utils
