#pragma once

#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UiDrawCommand.h"

namespace engine::ui {

// How a canvas turns screen pixels into canvas units.
enum class CanvasScaleMode {
    ConstantPixelSize,    // Scale = ScaleFactor, whatever the screen
    ScaleWithScreenSize,  // Scale follows the screen against ReferenceResolution
};

// Where a canvas is drawn.
enum class CanvasRenderMode {
    ScreenSpaceOverlay,  // over the scene, spanning the screen
    WorldSpace,          // a panel standing in the scene, drawn by a camera
};

// The root of a user-interface tree. Its object needs a RectTransform (added when missing).
//
// A screen-space overlay is drawn over the scene: a root canvas spans the whole screen, with its
// Transform at the screen's centre and scaled by Scale, so its children are laid out in canvas
// units and world units are screen pixels.
//
// A world-space canvas is a panel placed in the scene by its own Transform (position, rotation,
// scale: 100 canvas units on a canvas of scale 0.01 are a world unit) and sized by its
// RectTransform's SizeDelta, in canvas units. WorldCamera (else the main camera) draws it in its
// pass, depth-tested against that pass's scene, when the canvas's layer is in its culling mask;
// pointers hit it along that camera's rays. Its "screen" is its own plane: the rectangles of its
// draw records and of its RectTransforms' ScreenRect are in plane pixels, from the canvas's
// lower-left corner, ScaleFactor pixels to a canvas unit (texts are rendered at that many pixels
// per unit, so a larger ScaleFactor gives sharper letters on a panel seen close up).
//
// With ScaleWithScreenSize the scale blends the width and height ratios of the screen to the
// reference resolution in log space: MatchWidthOrHeight 0 follows the width, 1 the height, 0.5
// keeps the geometric mean. A touch target laid out at the reference resolution therefore keeps
// its share of the screen on every phone.
//
// The screen size comes from whoever owns the window (SetScreenSize, or SetUiScreenSize for every
// canvas); until then it is the reference resolution.
class Canvas : public Component {
public:
    PIM_REFLECTABLE(Canvas);

    CanvasRenderMode RenderMode = CanvasRenderMode::ScreenSpaceOverlay;
    CanvasScaleMode ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // Pixels of the screen the layout is made for.
    glm::vec2 ReferenceResolution{1280.0F, 720.0F};
    // 0: match the width, 1: match the height.
    float MatchWidthOrHeight = 0.5F;
    // Canvas scale of ConstantPixelSize; plane pixels per canvas unit of a world-space canvas.
    float ScaleFactor = 1.0F;
    // Canvases with a higher order are drawn later, on top, and hit first.
    int SortOrder = 0;
    // When set, the canvas is drawn and hit only while this object is active in the hierarchy
    // (usually the camera of the canvas's scene, so that switching a scene's camera off, as the
    // loading screen does, takes its menus away too). Empty (or gone): always shown.
    Ref<GameObject> ShownWith;
    // World space: the object of the camera that draws the canvas and whose rays hit it. Empty
    // (or gone): the main camera.
    Ref<GameObject> WorldCamera;
    // Whether pointers hit the canvas's graphics. Off, the canvas is drawn as ever and pointers
    // (and the keyboard's selection) pass through to what lies under it.
    bool HitTesting = true;

    // Enabled, and ShownWith (when set) active in the hierarchy.
    bool IsShown() const;
    bool IsWorldSpace() const { return RenderMode == CanvasRenderMode::WorldSpace; }

    void SetScreenSize(const glm::vec2& pixels) { screenSize = pixels; }
    glm::vec2 ScreenSize() const;
    // Screen pixels per canvas unit.
    float Scale() const;
    // The canvas's own size in canvas units (the screen divided by Scale).
    glm::vec2 SizeInCanvasUnits() const;

    // Puts each PortraitRect's set for the canvas's orientation in place, runs the layout groups
    // of the tree (parents before children), keeps each scroll view's content within its bounds
    // and brings every RectTransform's Transform up to date.
    void UpdateLayout();

    // The draw records of the active graphics below this canvas, in draw order (parents before
    // children, earlier siblings before later ones), after UpdateLayout.
    void CollectDrawCommands(std::vector<UiDrawCommand>& out);

    // ---- World space ----
    // Plane pixels (x, y, 0) to world points: the canvas's Transform, from its rectangle's
    // lower-left corner, ScaleFactor pixels to a canvas unit.
    glm::mat4 PlaneToWorld();
    // The view the canvas is seen through, told by its drawer every frame: clip space from world
    // points, and the viewport in screen pixels (x, y from the lower left, width, height).
    void SetWorldView(const glm::mat4& viewProjection, const glm::vec4& viewportPixels);
    // No camera sees the canvas: pointers miss it.
    void ClearWorldView() { worldView.reset(); }
    // Where the ray through a screen point meets the canvas's plane, between the view's near and
    // far planes: the plane point (pixels) and the world distance from the near plane. None
    // without a view, outside its viewport or along the plane.
    struct PlaneHit {
        glm::vec2 Point{0.0F};
        float Distance = 0.0F;
    };
    std::optional<PlaneHit> ScreenToPlane(const glm::vec2& screenPoint);

protected:
    void Awake() override;

private:
    glm::vec2 screenSize{0.0F};  // zero: not told yet
    struct WorldView {
        glm::mat4 ViewProjection{1.0F};
        glm::vec4 Viewport{0.0F};
    };
    std::optional<WorldView> worldView;
};

// Every active screen-space canvas that is shown, in draw order (SortOrder, then scene search
// order).
std::vector<Canvas*> FindCanvasesInDrawOrder();
// Every active world-space canvas that is shown, by SortOrder, then scene search order.
std::vector<Canvas*> FindWorldCanvases();
// The canvases of either list above among `canvases` (every active canvas, as
// FindObjectsOfType gives them), for a caller that wants both lists from one search.
std::vector<Canvas*> ShownRootCanvases(const std::vector<Canvas*>& canvases, bool worldSpace);
// Tells every active canvas the screen size in pixels.
void SetUiScreenSize(const glm::vec2& pixels);
// Draw records of every active screen-space canvas, in draw order.
std::vector<UiDrawCommand> CollectUiDrawCommands();

}  // namespace engine::ui
