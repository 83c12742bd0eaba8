/*
 * Maps between world, viewport and screen pixels for one camera, and builds its view and
 * projection matrices. Screen conversions run through the viewport ones: a world point is turned
 * into the camera's frame, divided by the view's half extents at its depth, then scaled into the
 * viewport's pixel rectangle; the way back reverses each step. The half height comes from one
 * helper that settles the orthographic or perspective case and keeps it from being zero. Pixel
 * sizes are worked out on each call from the current screen size, so nothing here needs refreshing
 * when the screen or viewport changes.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace engine::render {

// Viewport goes through the vec4 getter and setter, while the others bind straight to their
// members. Code can write those public members directly, so the helpers below clamp for themselves
// rather than rely on the ranges given here.
PIM_REFLECT(Camera, "engine.render.Camera",
            .Field("Projection", &Camera::Projection)
                .Field("OrthographicSize", &Camera::OrthographicSize)
                .Range(0.01, 10000)
                .Tooltip("half the view's height, world units")
                .Field("FieldOfView", &Camera::FieldOfView)
                .Range(1, 179)
                .Tooltip("perspective: the view's height, degrees")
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
    // Both sides must be positive for the override to count, which is how a zero size hands
    // control back to Screen.
    if (screenOverride.x > 0.0f && screenOverride.y > 0.0f) {
        return screenOverride;
    }
    const glm::ivec2 size = Screen::Size();
    return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

Rect Camera::PixelRect() const {
    const glm::vec2 screen = ScreenSize();
    // A viewport of (0.5, 0, 0.5, 1) on a 1280 x 720 screen gives x 640, y 0, width 640, height
    // 720.
    return {Viewport.Position.x * screen.x, Viewport.Position.y * screen.y,
            Viewport.Size.x * screen.x, Viewport.Size.y * screen.y};
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    // A viewport without height has no ratio; 1 keeps the conversions from dividing by zero.
    return pixels.Height() > 0.0f ? pixels.Width() / pixels.Height() : 1.0f;
}

namespace {
constexpr float MIN_NEAR = 0.001f;

float HalfHeightOf(const Camera& camera) {
    // The floor keeps the half height positive, since the conversions divide by it.
    return std::max(camera.OrthographicSize, 1e-6f);
}

// Half the view's height at one unit of depth.
float HalfSlopeOf(const Camera& camera) {
    // At 180 degrees the half angle reaches 90, where the tangent has no finite value, and at 0
    // the slope would vanish.
    const float degrees = std::clamp(camera.FieldOfView, 1e-3f, 179.9f);
    return std::tan(glm::radians(degrees) * 0.5f);
}

bool IsPerspective(const Camera& camera) {
    return camera.Projection == CameraProjection::Perspective;
}

// The half height of the view at `depth`, never zero.
float HalfHeightAt(const Camera& camera, const float depth) {
    if (!IsPerspective(camera)) {
        return HalfHeightOf(camera);
    }
    const float half = HalfSlopeOf(camera) * depth;
    // Perspective height grows with depth: 60 degrees gives a slope of about 0.577, so 5.77 at
    // depth 10. A negative depth keeps its negative sign; only values near zero are replaced.
    return std::abs(half) > 1e-6f ? half : 1e-6f;
}
}  // namespace

float Camera::PixelsPerUnitAt(const float depth) const {
    // The absolute value undoes the negative half height of a depth behind the camera. With 720
    // pixels and an orthographic half height of 5 this is 360 / 5 = 72.
    return PixelRect().Height() * 0.5f / std::abs(HalfHeightAt(*this, depth));
}

float Camera::PixelsPerUnit() const {
    float depth = std::max(NearClip, MIN_NEAR);
    if (IsPerspective(*this)) {
        const Transform& transform = GetTransform();
        const float along = transform.Forward().z;
        // Distance along Forward to z = 0: a camera at z = -10 facing +z gets 10 / 1 = 10. When
        // Forward runs parallel to the plane, -1 lets the near depth win the max below.
        const float ahead = std::abs(along) > 1e-6f ? -transform.Position().z / along : -1.0f;
        depth = std::max(depth, ahead);
    }
    return PixelsPerUnitAt(depth);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform& transform = GetTransform();
    // The inverse rotation expresses the offset in the camera's own axes, so z becomes the depth
    // along Forward.
    const glm::vec3 view = glm::inverse(transform.Rotation()) * (world - transform.Position());
    const float halfHeight = HalfHeightAt(*this, view.z);
    const float halfWidth = halfHeight * Aspect();
    // Dividing by the half extents gives -1..1 across the view, which is then moved to 0..1. With
    // a half height of 5, a point 2.5 above the centre lands at 0.75.
    return {view.x / halfWidth * 0.5f + 0.5f, view.y / halfHeight * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform& transform = GetTransform();
    const float halfHeight = HalfHeightAt(*this, viewport.z);
    const float halfWidth = halfHeight * Aspect();
    // Mirrors WorldToViewportPoint and must change with it: 0.75 and a half height of 5 give 0.25
    // * 2 * 5 = 2.5 again.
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
    // A viewport of no width or height divides by 1 instead of zero.
    const float width = pixels.Width() != 0.0f ? pixels.Width() : 1.0f;
    const float height = pixels.Height() != 0.0f ? pixels.Height() : 1.0f;
    return ViewportToWorldPoint({(screen.x - pixels.Position.x) / width,
                                 (screen.y - pixels.Position.y) / height, screen.z});
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    if (!IsPerspective(*this)) {
        // Parallel rays share one direction, so only the origin depends on the point; NearClip is
        // used as it is, even at zero or below.
        return Ray(ScreenToWorldPoint({screen.x, screen.y, NearClip}), GetTransform().Forward());
    }
    // The near depth must stay above zero here, or the point would coincide with the eye and leave
    // the ray no direction.
    const glm::vec3 onNear = ScreenToWorldPoint({screen.x, screen.y, std::max(NearClip, MIN_NEAR)});
    return Ray(onNear, onNear - GetTransform().Position());
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    // The camera looks along +z of its own frame; GL's view looks down -z, so z turns round.
    const glm::mat4 toCamera = glm::mat4_cast(glm::inverse(transform.Rotation())) *
                               glm::translate(glm::mat4(1.0f), -transform.Position());
    // Applied right to left: move the camera to the origin, undo its rotation, flip z. A point 10
    // units ahead ends at z = -10.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * toCamera;
}

glm::mat4 Camera::ProjectionMatrix(const float aspect) const {
    const float ratio = aspect > 0.0f && std::isfinite(aspect) ? aspect : 1.0f;
    if (IsPerspective(*this)) {
        const float near = std::max(NearClip, MIN_NEAR);
        // Far must lie beyond near, or the projection would divide by a zero depth range.
        const float far = std::max(FarClip, near * 1.001f);
        // Taking the angle back from the slope carries over the clamp in HalfSlopeOf.
        return glm::perspective(2.0f * std::atan(HalfSlopeOf(*this)), ratio, near, far);
    }
    const float halfHeight = HalfHeightOf(*this);
    const float halfWidth = halfHeight * ratio;
    // Only equal planes are a problem for a parallel view, as its depth range is a divisor; near
    // may be negative.
    const float far = FarClip != NearClip ? FarClip : NearClip + 1.0f;
    return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, NearClip, far);
}

}  // namespace engine::render
