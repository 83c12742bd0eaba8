#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace engine::render {

PIM_REFLECT(Camera, "engine.render.Camera",
            .Field("Orthographic", &Camera::Orthographic)
                .Field("OrthographicSize", &Camera::OrthographicSize)
                .Range(0.01, 10000)
                .Tooltip("half the view's height, world units")
                .Field("FieldOfView", &Camera::FieldOfView)
                .Range(1, 179)
                .Tooltip("the view's height, degrees (perspective)")
                .Property("Viewport", &Camera::ViewportRect, &Camera::SetViewportRect)
                .Tooltip("x, y, width, height in 0..1 of the screen")
                .Field("ClearMode", &Camera::ClearMode)
                .Field("BackgroundColor", &Camera::BackgroundColor)
                .Field("Depth", &Camera::Depth)
                .Field("CullingMask", &Camera::CullingMask)
                .Field("NearClip", &Camera::NearClip)
                .Field("FarClip", &Camera::FarClip)
                .Field("TargetTexture", &Camera::TargetTexture)
                .Tooltip("draws into the picture of this name, not the screen")
                .Field("TargetSize", &Camera::TargetSize)
                .Tooltip("pixels"));

Camera* Camera::Main() {
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        if (camera->IsActiveAndEnabled() && camera->GetGameObject().CompareTag(MAIN_CAMERA_TAG)) {
            return camera;
        }
    }
    return nullptr;
}

glm::vec4 Camera::ViewportRect() const {
    return {Viewport.Position.x, Viewport.Position.y, Viewport.Size.x, Viewport.Size.y};
}

void Camera::SetViewportRect(const glm::vec4& rect) {
    Viewport = Rect(rect.x, rect.y, rect.z, rect.w);
}

glm::vec2 Camera::ScreenSize() const {
    if (screenOverride.x > 0.0f && screenOverride.y > 0.0f) {
        return screenOverride;
    }
    const glm::ivec2 size = Screen::Size();
    return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

Rect Camera::PixelRect() const {
    const glm::vec2 screen = ScreenSize();
    return {Viewport.Position.x * screen.x, Viewport.Position.y * screen.y,
            Viewport.Size.x * screen.x, Viewport.Size.y * screen.y};
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    return pixels.Height() > 0.0f ? pixels.Width() / pixels.Height() : 1.0f;
}

float Camera::HalfHeightAt(const float depth) const {
    if (Orthographic) {
        return std::max(OrthographicSize, 1e-6f);
    }
    const float angle = glm::radians(std::clamp(FieldOfView, 1.0f, 179.0f));
    return std::max(std::tan(angle * 0.5f) * depth, 1e-6f);
}

float Camera::PixelsPerUnit() const {
    return PixelRect().Height() * 0.5f / HalfHeightAt(1.0f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform& transform = GetTransform();
    const glm::vec3 view = glm::inverse(transform.Rotation()) * (world - transform.Position());
    const float halfHeight = HalfHeightAt(view.z);
    const float halfWidth = halfHeight * Aspect();
    return {view.x / halfWidth * 0.5f + 0.5f, view.y / halfHeight * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform& transform = GetTransform();
    const float halfHeight = HalfHeightAt(viewport.z);
    const float halfWidth = halfHeight * Aspect();
    const glm::vec3 view{(viewport.x - 0.5f) * 2.0f * halfWidth,
                         (viewport.y - 0.5f) * 2.0f * halfHeight, viewport.z};
    return transform.Position() + transform.Rotation() * view;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 viewport = WorldToViewportPoint(world);
    const Rect pixels = PixelRect();
    return {pixels.Position.x + viewport.x * pixels.Width(),
            pixels.Position.y + viewport.y * pixels.Height(), viewport.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Rect pixels = PixelRect();
    const float width = pixels.Width() != 0.0f ? pixels.Width() : 1.0f;
    const float height = pixels.Height() != 0.0f ? pixels.Height() : 1.0f;
    return ViewportToWorldPoint({(screen.x - pixels.Position.x) / width,
                                 (screen.y - pixels.Position.y) / height, screen.z});
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, NearClip});
    if (Orthographic) {
        return Ray(nearPoint, GetTransform().Forward());
    }
    return Ray(nearPoint, nearPoint - GetTransform().Position());
}

}  // namespace engine::render

namespace engine::render {

glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    // The camera looks along its +z; GL's view space looks along -z, so z flips.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    const glm::mat4 turn = glm::mat4_cast(glm::inverse(transform.Rotation()));
    return flip * turn * glm::translate(glm::mat4(1.0f), -transform.Position());
}

glm::mat4 Camera::ProjectionMatrix(const float aspect) const {
    if (!Orthographic) {
        const float angle = glm::radians(std::clamp(FieldOfView, 1.0f, 179.0f));
        return glm::perspective(angle, aspect, NearClip, FarClip);
    }
    const float halfHeight = std::max(OrthographicSize, 1e-6f);
    const float halfWidth = halfHeight * aspect;
    return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, NearClip, FarClip);
}

}  // namespace engine::render
