#include "engine/render/FieldOfView.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/render/Camera.h"

namespace engine::render {

namespace {

constexpr float MIN_DEGREES = 0.01F;
constexpr float MAX_DEGREES = 179.99F;

// Turns one angle of view into the other across a ratio of the view's sides.
float Convert(float degrees, float ratio) {
    const float clamped =
        std::clamp(std::isfinite(degrees) ? degrees : 60.0F, MIN_DEGREES, MAX_DEGREES);
    const float half = std::atan(std::tan(glm::radians(clamped) * 0.5F) * ratio);
    return std::clamp(glm::degrees(half * 2.0F), MIN_DEGREES, MAX_DEGREES);
}

}  // namespace

float HorizontalFieldOfView(const Camera& camera) {
    return Convert(camera.FieldOfView, camera.Aspect());
}

void SetHorizontalFieldOfView(Camera& camera, float degrees) {
    const float aspect = camera.Aspect();
    camera.FieldOfView = Convert(degrees, aspect > 0.0F ? 1.0F / aspect : 1.0F);
}

}  // namespace engine::render
