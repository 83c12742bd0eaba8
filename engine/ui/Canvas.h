#pragma once

#include <vector>

#include <glm/vec2.hpp>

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

// A screen-space overlay: the root of a user-interface tree, drawn over the scene. Its object
// needs a RectTransform (added when missing); a root canvas spans the whole screen, with its
// Transform at the screen's centre and scaled by Scale, so its children are laid out in canvas
// units and world units are screen pixels.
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

    CanvasScaleMode ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // Pixels of the screen the layout is made for.
    glm::vec2 ReferenceResolution{1280.0F, 720.0F};
    // 0: match the width, 1: match the height.
    float MatchWidthOrHeight = 0.5F;
    // Canvas scale of ConstantPixelSize.
    float ScaleFactor = 1.0F;
    // Canvases with a higher order are drawn later, on top, and hit first.
    int SortOrder = 0;
    // When set, the canvas is drawn and hit only while this object is active in the hierarchy
    // (usually the camera of the canvas's scene, so that switching a scene's camera off, as the
    // loading screen does, takes its menus away too). Empty (or gone): always shown.
    Ref<GameObject> ShownWith;

    // Enabled, and ShownWith (when set) active in the hierarchy.
    bool IsShown() const;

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

protected:
    void Awake() override;

private:
    glm::vec2 screenSize{0.0F};  // zero: not told yet
};

// Every active canvas that is shown, in draw order (SortOrder, then scene search order).
std::vector<Canvas*> FindCanvasesInDrawOrder();
// Tells every active canvas the screen size in pixels.
void SetUiScreenSize(const glm::vec2& pixels);
// Draw records of every active canvas, in draw order.
std::vector<UiDrawCommand> CollectUiDrawCommands();

}  // namespace engine::ui
