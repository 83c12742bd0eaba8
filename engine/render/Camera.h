#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Ray.h"
#include "engine/core/math/Rect.h"
#include "engine/reflect/Reflect.h"

namespace engine::render {

// What a camera does to its viewport before drawing.
enum class CameraClear {
    SolidColor,  // fills the viewport with BackgroundColor
    Nothing,     // draws over what earlier cameras left
};

// A view of the world: it looks along its Forward (+z for an unturned camera), with x to the
// right and y up; its position is the centre of the view. Orthographic (side-on, the default) or
// perspective (FieldOfView): a perspective camera's screen points are where the world point's
// line to the camera's position crosses the view, and its rays start on the near plane and
// spread from the camera's position.
//
// Screen points are in pixels of the screen being drawn, from the lower-left corner with y up
// (row 0 of an image is the top, so pixel row = height - y). Viewport points are the same in
// 0..1 of the camera's viewport. A z value is the depth in world units along Forward from the
// camera's position. The screen is the render system's target (Screen.h); with no render system
// the conversions assume 1280 x 720.
class Camera final : public Component {
public:
    PIM_REFLECTABLE(Camera);

    // Orthographic: parallel lines of sight; else perspective.
    bool Orthographic = true;
    // Half the view's height in world units (orthographic); the width follows the viewport's
    // aspect.
    float OrthographicSize = 5.0f;
    // The view's full height as an angle, degrees (perspective).
    float FieldOfView = 60.0f;
    // The part of the screen drawn to, in 0..1 of the screen (x, y from the lower left, w, h).
    Rect Viewport{0.0f, 0.0f, 1.0f, 1.0f};
    CameraClear ClearMode = CameraClear::SolidColor;
    Color BackgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // Cameras draw in increasing order of depth, so a higher one draws on top.
    float Depth = 0.0f;
    // Layers (bit n for layer n) whose objects this camera draws.
    std::uint32_t CullingMask = 0xFFFFFFFFU;
    // Nearest and farthest depth drawn, world units.
    float NearClip = 0.3f;
    float FarClip = 1000.0f;
    // When set, the camera draws into the picture of this name instead of the screen, each frame
    // before the screen's cameras; a sprite or a UI image shows it by the sprite path
    // "camera:<name>" (RenderTexture.h). Its viewport is then in 0..1 of the picture.
    std::string TargetTexture;
    // The picture's size in pixels (each side 1..4096).
    glm::vec2 TargetSize{512.0f, 512.0f};

    static constexpr std::string_view MAIN_CAMERA_TAG = "MainCamera";
    // The first active and enabled camera whose object is tagged MAIN_CAMERA_TAG (in search
    // order), or null. Looked up on each call; keep the result only within a frame.
    static Camera* Main();

    // The viewport in screen pixels, and its width over height.
    Rect PixelRect() const;
    float Aspect() const;
    // Size of the screen in pixels (all of it, not just the viewport).
    glm::vec2 ScreenSize() const;
    // Screen pixels per world unit (perspective: at one unit in front of the camera).
    float PixelsPerUnit() const;

    // Screen point (pixels, z depth) of a world point.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // World point at `screen` (x, y pixels) and `screen.z` units in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // The ray through a screen point: from the near plane, along the camera's Forward
    // (orthographic) or away from the camera's position (perspective).
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const {
        return ScreenPointToRay(glm::vec2(screen));
    }

    // World to the camera's view space, GL conventions: x right, y up, looking along -z.
    glm::mat4 ViewMatrix() const;
    // View space to clip space for a viewport of width over height `aspect`: NearClip maps to
    // depth -1, FarClip to +1. Through the viewport this lands every point on the pixel
    // WorldToScreenPoint gives.
    glm::mat4 ProjectionMatrix(float aspect) const;

    // The viewport as (x, y, width, height), as content writes it.
    glm::vec4 ViewportRect() const;
    void SetViewportRect(const glm::vec4& rect);

    // Uses this screen size instead of the render system's (a render system does this while it
    // draws into a target of another size); a zero size goes back to the render system's.
    void SetScreenSizeOverride(const glm::vec2& size) { screenOverride = size; }
    glm::vec2 ScreenSizeOverride() const { return screenOverride; }

private:
    // Half the view's height in world units at `depth` in front of the camera.
    float HalfHeightAt(float depth) const;

    glm::vec2 screenOverride{0.0f};
};

}  // namespace engine::render
