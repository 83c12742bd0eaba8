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

// How a camera maps its view onto the screen.
enum class CameraProjection {
    Orthographic,  // parallel: OrthographicSize world units above and below the centre
    Perspective,   // from the camera's position, FieldOfView degrees from the bottom to the top
};

// A view of the world: it looks along its Forward (+z for an unturned camera), with x to the
// right and y up. An orthographic camera's position is the centre of the view; a perspective
// camera's is the eye.
//
// Screen points are in pixels of the screen being drawn, from the lower-left corner with y up
// (row 0 of an image is the top, so pixel row = height - y). Viewport points are the same in
// 0..1 of the camera's viewport. A z value is the depth in world units along Forward from the
// camera's position. The screen is the render system's target (Screen.h); with no render system
// the conversions assume 1280 x 720. A perspective camera's conversions of points behind it (z at
// or below 0) give no useful screen point.
class Camera final : public Component {
public:
    PIM_REFLECTABLE(Camera);

    CameraProjection Projection = CameraProjection::Orthographic;
    // Orthographic: half the view's height in world units; the width follows the viewport's aspect.
    float OrthographicSize = 5.0f;
    // Perspective: the vertical angle of view, degrees.
    float FieldOfView = 60.0f;
    // The part of the screen drawn to, in 0..1 of the screen (x, y from the lower left, w, h).
    Rect Viewport{0.0f, 0.0f, 1.0f, 1.0f};
    CameraClear ClearMode = CameraClear::SolidColor;
    Color BackgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // Cameras draw in increasing order of depth, so a higher one draws on top.
    float Depth = 0.0f;
    // Layers (bit n for layer n) whose objects this camera draws.
    std::uint32_t CullingMask = 0xFFFFFFFFU;
    // Nearest and farthest depth drawn, world units (a perspective camera's near plane is at least
    // 0.001 in front of it).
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
    // Screen pixels per world unit across the view at `depth` units in front of the camera (the
    // same at every depth when orthographic).
    float PixelsPerUnitAt(float depth) const;
    // The same where the camera's Forward meets the drawing plane z = 0, where side-on scenes put
    // their sprites and texts (at the near plane when it does not meet it ahead).
    float PixelsPerUnit() const;

    // Screen point (pixels, z depth) of a world point.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // World point at `screen` (x, y pixels) and `screen.z` units in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // The ray through a screen point, from the near plane: along the camera's Forward when
    // orthographic, away from the eye when perspective.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const {
        return ScreenPointToRay(glm::vec2(screen));
    }

    // World to the camera's view space in GL's convention (x right, y up, looking down -z; one
    // unit per world unit).
    glm::mat4 ViewMatrix() const;
    // View space to GL clip space for a viewport of width over height `aspect`: near and far
    // planes to -1 and 1 of depth, the view's edges to -1 and 1 of x and y.
    glm::mat4 ProjectionMatrix(float aspect) const;

    // The viewport as (x, y, width, height), as content writes it.
    glm::vec4 ViewportRect() const;
    void SetViewportRect(const glm::vec4& rect);

    // Uses this screen size instead of the render system's (a render system does this while it
    // draws into a target of another size); a zero size goes back to the render system's.
    void SetScreenSizeOverride(const glm::vec2& size) { screenOverride = size; }
    glm::vec2 ScreenSizeOverride() const { return screenOverride; }

private:
    glm::vec2 screenOverride{0.0f};
};

}  // namespace engine::render
