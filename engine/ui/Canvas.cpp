/*
 * Sizes a user-interface tree, lays it out and turns it into draw records, and maps screen points
 * onto canvases that stand in the scene. Scale and ScreenSize feed the layout, which
 * CollectDrawCommands runs before it walks the graphics. For a world-space canvas, ScreenToPlane
 * needs the view last given to SetWorldView and inverts PlaneToWorld. The free functions at the
 * end pick the shown root canvases, sort them and apply these steps to each.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PortraitRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

PIM_REFLECT(Canvas, "engine.ui.Canvas",
            .Base<Component>()
                .Field("RenderMode", &Canvas::RenderMode)
                .Field("ScaleMode", &Canvas::ScaleMode)
                .Field("ReferenceResolution", &Canvas::ReferenceResolution)
                .Field("MatchWidthOrHeight", &Canvas::MatchWidthOrHeight)
                .Range(0, 1)
                .Field("ScaleFactor", &Canvas::ScaleFactor)
                .Field("SortOrder", &Canvas::SortOrder)
                .Field("ShownWith", &Canvas::ShownWith)
                .Field("WorldCamera", &Canvas::WorldCamera)
                .Field("HitTesting", &Canvas::HitTesting));

void Canvas::Awake() {
    GetOrAddComponent<RectTransform>();
}

// In world space this is the panel's size in plane pixels: a SizeDelta of 400 x 300 at ScaleFactor
// 2 gives 800 x 600, and negative sizes count as zero.
glm::vec2 Canvas::ScreenSize() const {
    if (IsWorldSpace()) {
        const auto* rect = GetComponent<RectTransform>();
        return glm::max(rect != nullptr ? rect->SizeDelta : glm::vec2(0.0F), glm::vec2(0.0F)) *
               Scale();
    }
    return screenSize.x > 0.0F && screenSize.y > 0.0F ? screenSize : ReferenceResolution;
}

float Canvas::Scale() const {
    // World space must return here: ScreenSize calls Scale for such a canvas, and going on to the
    // ScreenSize call below would recurse without end. A factor of zero or less becomes 1, so
    // callers can divide by it.
    if (ScaleMode == CanvasScaleMode::ConstantPixelSize || IsWorldSpace()) {
        return ScaleFactor > 0.0F ? ScaleFactor : 1.0F;
    }
    if (ReferenceResolution.x <= 0.0F || ReferenceResolution.y <= 0.0F) {
        return 1.0F;
    }
    const glm::vec2 screen = ScreenSize();
    const float match = std::clamp(MatchWidthOrHeight, 0.0F, 1.0F);
    const float widthLog = std::log2(screen.x / ReferenceResolution.x);
    const float heightLog = std::log2(screen.y / ReferenceResolution.y);
    // Blending logarithms makes doubling and halving cancel out. For a 2560 x 720 screen against
    // 1280 x 720 the logs are 1 and 0; a match of 0.5 gives 2^0.5, about 1.41, where a plain
    // average of the ratios would give 1.5.
    return std::exp2(widthLog + (heightLog - widthLog) * match);
}

glm::vec2 Canvas::SizeInCanvasUnits() const {
    return ScreenSize() / Scale();
}

void Canvas::UpdateLayout() {
    RectTransform& root = GetOrAddComponent<RectTransform>();
    // The order matters: the rectangles for the orientation go in first, the layout groups work
    // from them, and scroll views are bounded last, against the finished layout.
    ApplyPortraitRects(root, SizeInCanvasUnits());
    RebuildLayoutImmediate(root);
    for (ScrollView* view : GetGameObject().GetComponentsInChildren<ScrollView>()) {
        view->KeepContentInBounds();
    }
}

void Canvas::CollectDrawCommands(std::vector<UiDrawCommand>& out) {
    UpdateLayout();
    detail::WalkGraphics(GetGameObject(), [&](Graphic& graphic, const UiRect& screenRect,
                                              const std::optional<UiRect>& clip) {
        graphic.AppendDrawCommands(screenRect, clip, out);
    });
    // Appended after the canvas's own graphics, so the ring lies over them but under canvases
    // drawn later.
    if (EventSystem::HasCurrent()) {
        EventSystem::Current().AppendFocusRing(*this, out);
    }
}

glm::mat4 Canvas::PlaneToWorld() {
    RectTransform& rect = GetOrAddComponent<RectTransform>();
    rect.Sync();
    const glm::vec2 corner = rect.Rect().Min;
    const float perPixel = 1.0F / Scale();
    // Read from right to left: pixels to canvas units, then the shift to the lower-left corner,
    // then the canvas's Transform. At scale 2 with a corner of (-200, -150), pixel (400, 300)
    // becomes (200, 150) and then the local origin.
    return GetTransform().LocalToWorldMatrix() *
           glm::translate(glm::mat4(1.0F), glm::vec3(corner, 0.0F)) *
           glm::scale(glm::mat4(1.0F), glm::vec3(perPixel, perPixel, 1.0F));
}

void Canvas::SetWorldView(const glm::mat4& viewProjection, const glm::vec4& viewportPixels) {
    worldView = WorldView{viewProjection, viewportPixels};
}

// 1. The screen point's place in the viewport, in clip space (x, y in -1..1).
// 2. Its points on the near and far planes, back through the view, then into the plane's space.
// 3. Where that segment crosses the plane (z = 0).
std::optional<Canvas::PlaneHit> Canvas::ScreenToPlane(const glm::vec2& screenPoint) {
    // An empty viewport is turned away here because its width and height are divisors below.
    if (!worldView.has_value() || worldView->Viewport.z <= 0.0F || worldView->Viewport.w <= 0.0F) {
        return std::nullopt;
    }
    const glm::vec4& viewport = worldView->Viewport;
    const glm::vec2 inViewport =
        (screenPoint - glm::vec2(viewport.x, viewport.y)) / glm::vec2(viewport.z, viewport.w);
    if (inViewport.x < 0.0F || inViewport.x > 1.0F || inViewport.y < 0.0F || inViewport.y > 1.0F) {
        return std::nullopt;
    }
    // In a viewport at (0, 0) of 800 x 600, the point (600, 300) is (0.75, 0.5) of the way across,
    // which is (0.5, 0) in clip space.
    const glm::vec2 clip = inViewport * 2.0F - 1.0F;
    const glm::mat4 toWorld = glm::inverse(worldView->ViewProjection);
    const auto unproject = [&](const float depth) {
        const glm::vec4 point = toWorld * glm::vec4(clip, depth, 1.0F);
        // Dividing by w undoes the perspective; without it the point would be wrong for a
        // perspective camera.
        return glm::vec3(point) / point.w;
    };
    const glm::vec3 nearWorld = unproject(-1.0F);
    const glm::vec3 farWorld = unproject(1.0F);
    const glm::mat4 toPlane = glm::inverse(PlaneToWorld());
    const glm::vec3 nearPlane(toPlane * glm::vec4(nearWorld, 1.0F));
    const glm::vec3 farPlane(toPlane * glm::vec4(farWorld, 1.0F));
    // In plane space the canvas is z = 0, so the crossing depends on z alone. From near z 3 to far
    // z -1, across is 4 and along is 0.75. A difference close to zero means the ray runs parallel
    // to the plane.
    const float across = nearPlane.z - farPlane.z;
    if (std::abs(across) < 1e-9F) {
        return std::nullopt;
    }
    const float along = nearPlane.z / across;
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // rejected too.
    if (!(along >= 0.0F && along <= 1.0F)) {
        return std::nullopt;
    }
    const glm::vec3 point = nearPlane + (farPlane - nearPlane) * along;
    // The fraction found in plane space also holds in world space, since an affine transform keeps
    // ratios along a line. The distance uses the world points, so the canvas's own scale does not
    // distort it.
    return PlaneHit{glm::vec2(point), glm::distance(nearWorld, farWorld) * along};
}

bool Canvas::IsShown() const {
    if (!Enabled()) {
        return false;
    }
    const GameObject* shownWith = ShownWith.Get();
    return shownWith == nullptr || shownWith->ActiveInHierarchy();
}

namespace {
std::vector<Canvas*> RootCanvases(const std::vector<Canvas*>& among, const CanvasRenderMode mode) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : among) {
        // Only roots: a canvas inside another is laid out and drawn as part of it.
        auto* rect = canvas->GetComponent<RectTransform>();
        if (canvas->RenderMode == mode && canvas->IsShown() &&
            (rect == nullptr || rect->ParentRect() == nullptr)) {
            canvases.push_back(canvas);
        }
    }
    // Must be stable: canvases of equal SortOrder keep the order they were found in.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder < b->SortOrder; });
    return canvases;
}
}  // namespace

std::vector<Canvas*> FindCanvasesInDrawOrder() {
    return RootCanvases(FindObjectsOfType<Canvas>(), CanvasRenderMode::ScreenSpaceOverlay);
}

std::vector<Canvas*> FindWorldCanvases() {
    return RootCanvases(FindObjectsOfType<Canvas>(), CanvasRenderMode::WorldSpace);
}

std::vector<Canvas*> ShownRootCanvases(const std::vector<Canvas*>& canvases,
                                       const bool worldSpace) {
    return RootCanvases(
        canvases, worldSpace ? CanvasRenderMode::WorldSpace : CanvasRenderMode::ScreenSpaceOverlay);
}

// Reaches only the canvases found at this moment; one that appears later lays out at its
// ReferenceResolution until it is told a size.
void SetUiScreenSize(const glm::vec2& pixels) {
    for (Canvas* canvas : FindObjectsOfType<Canvas>()) {
        canvas->SetScreenSize(pixels);
    }
}

// Each canvas is laid out as its turn comes, and its records follow those of lower SortOrder, so
// the list can be drawn front to end. World-space canvases are not included.
std::vector<UiDrawCommand> CollectUiDrawCommands() {
    std::vector<UiDrawCommand> commands;
    for (Canvas* canvas : FindCanvasesInDrawOrder()) {
        canvas->CollectDrawCommands(commands);
    }
    return commands;
}

}  // namespace engine::ui
