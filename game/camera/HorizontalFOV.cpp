#include "game/camera/HorizontalFOV.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace Pim::Utils {

float HorizontalFOV::VerticalFieldOfView(const float horizontalDegrees, const float aspect) {
    const float radians = horizontalDegrees * 0.017453292F;
    return std::atan(std::tan(radians) / aspect) * 57.29578F;
}

void HorizontalFOV::Awake() {
    camera = GetComponent<engine::render::Camera>();
}

void HorizontalFOV::Update() {
    engine::render::Camera* view = camera.Get();
    if (view == nullptr) {
        return;
    }
    const float aspect = view->Aspect();
    const float vertical = VerticalFieldOfView(HorizontalFieldOfView, aspect);
    // A screen with no size yet, or an angle past 90 degrees (whose tangent is infinite or
    // negative), leaves the camera as it is: a field of view of 0 or less shows nothing.
    if (std::isfinite(vertical) && vertical > 0.0F && aspect > 0.0F) {
        view->FieldOfView = vertical;
    }
}

void HorizontalFOV::Reflect(engine::TypeBuilder<HorizontalFOV>& type) {
    type.Name("Pim.Utils.HorizontalFOV")
        .Field("HorizontalFieldOfView", &HorizontalFOV::HorizontalFieldOfView)
        .Tooltip("degrees");
}

}  // namespace Pim::Utils
