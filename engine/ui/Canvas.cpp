#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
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
                .Field("ScaleMode", &Canvas::ScaleMode)
                .Field("ReferenceResolution", &Canvas::ReferenceResolution)
                .Field("MatchWidthOrHeight", &Canvas::MatchWidthOrHeight)
                .Range(0, 1)
                .Field("ScaleFactor", &Canvas::ScaleFactor)
                .Field("SortOrder", &Canvas::SortOrder)
                .Field("ShownWith", &Canvas::ShownWith));

void Canvas::Awake() {
    GetOrAddComponent<RectTransform>();
}

glm::vec2 Canvas::ScreenSize() const {
    return screenSize.x > 0.0F && screenSize.y > 0.0F ? screenSize : ReferenceResolution;
}

float Canvas::Scale() const {
    if (ScaleMode == CanvasScaleMode::ConstantPixelSize) {
        return ScaleFactor > 0.0F ? ScaleFactor : 1.0F;
    }
    if (ReferenceResolution.x <= 0.0F || ReferenceResolution.y <= 0.0F) {
        return 1.0F;
    }
    const glm::vec2 screen = ScreenSize();
    const float match = std::clamp(MatchWidthOrHeight, 0.0F, 1.0F);
    const float widthLog = std::log2(screen.x / ReferenceResolution.x);
    const float heightLog = std::log2(screen.y / ReferenceResolution.y);
    return std::exp2(widthLog + (heightLog - widthLog) * match);
}

glm::vec2 Canvas::SizeInCanvasUnits() const {
    return ScreenSize() / Scale();
}

void Canvas::UpdateLayout() {
    RectTransform& root = GetOrAddComponent<RectTransform>();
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
    if (EventSystem::HasCurrent()) {
        EventSystem::Current().AppendFocusRing(*this, out);
    }
}

bool Canvas::IsShown() const {
    if (!Enabled()) {
        return false;
    }
    const GameObject* shownWith = ShownWith.Get();
    return shownWith == nullptr || shownWith->ActiveInHierarchy();
}

std::vector<Canvas*> FindCanvasesInDrawOrder() {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : FindObjectsOfType<Canvas>()) {
        // Only roots: a canvas inside another is laid out and drawn as part of it.
        auto* rect = canvas->GetComponent<RectTransform>();
        if (canvas->IsShown() && (rect == nullptr || rect->ParentRect() == nullptr)) {
            canvases.push_back(canvas);
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder < b->SortOrder; });
    return canvases;
}

void SetUiScreenSize(const glm::vec2& pixels) {
    for (Canvas* canvas : FindObjectsOfType<Canvas>()) {
        canvas->SetScreenSize(pixels);
    }
}

std::vector<UiDrawCommand> CollectUiDrawCommands() {
    std::vector<UiDrawCommand> commands;
    for (Canvas* canvas : FindCanvasesInDrawOrder()) {
        canvas->CollectDrawCommands(commands);
    }
    return commands;
}

}  // namespace engine::ui
