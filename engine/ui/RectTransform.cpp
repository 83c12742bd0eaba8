#include "engine/ui/RectTransform.h"

#include <vector>

#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

PIM_REFLECT(RectTransform, "engine.ui.RectTransform",
            .Base<Component>()
                .Field("AnchorMin", &RectTransform::AnchorMin)
                .Field("AnchorMax", &RectTransform::AnchorMax)
                .Field("Pivot", &RectTransform::Pivot)
                .Field("AnchoredPosition", &RectTransform::AnchoredPosition)
                .Field("SizeDelta", &RectTransform::SizeDelta));

namespace {
// A canvas that is the root of its tree (no canvas above it) spans the screen itself.
Canvas* OwnRootCanvas(const RectTransform& rect) {
    auto* canvas = rect.GetComponent<Canvas>();
    if (canvas == nullptr) {
        return nullptr;
    }
    return rect.ParentRect() == nullptr ? canvas : nullptr;
}
}  // namespace

RectTransform* RectTransform::ParentRect() const {
    const GameObject* parent = GetGameObject().Parent();
    return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    const RectTransform* at = this;
    while (const RectTransform* parent = at->ParentRect()) {
        at = parent;
    }
    return at->GetComponent<Canvas>();
}

UiRect RectTransform::Rect() const {
    if (const Canvas* canvas = OwnRootCanvas(*this)) {
        const glm::vec2 size = canvas->SizeInCanvasUnits();
        return {-Pivot * size, size};
    }
    if (const RectTransform* parent = ParentRect()) {
        return RectWithin(parent->Rect());
    }
    return {-Pivot * SizeDelta, SizeDelta};
}

UiRect RectTransform::RectWithin(const UiRect& parentRect) const {
    const glm::vec2 size = SizeDelta + parentRect.Size * (AnchorMax - AnchorMin);
    return {-Pivot * size, size};
}

glm::vec2 RectTransform::LocalPivotPoint() const {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        return AnchoredPosition;
    }
    return PivotPointWithin(parent->Rect());
}

glm::vec2 RectTransform::PivotPointWithin(const UiRect& parentRect) const {
    const glm::vec2 anchor = AnchorMin + (AnchorMax - AnchorMin) * Pivot;
    return parentRect.Min + parentRect.Size * anchor + AnchoredPosition;
}

void RectTransform::ApplyToTransform() {
    Transform& transform = GetTransform();
    Canvas* own = OwnRootCanvas(*this);
    if (own != nullptr && own->IsWorldSpace()) {
        // A panel in the scene: its Transform is the scene's to place.
        lastWritten.reset();
        return;
    }
    if (Canvas* canvas = own) {
        // The canvas pins itself to the screen; nothing outside moves it.
        // Its size delta reads as the canvas size, for code that measures the canvas by it.
        const glm::vec2 screen = canvas->ScreenSize();
        const float scale = canvas->Scale();
        AnchorMin = glm::vec2(0.0F);
        AnchorMax = glm::vec2(0.0F);
        AnchoredPosition = glm::vec2(0.0F);
        SizeDelta = canvas->SizeInCanvasUnits();
        transform.SetPosition(glm::vec3(Pivot * screen, 0.0F));
        transform.SetRotation(glm::quat(1.0F, 0.0F, 0.0F, 0.0F));
        transform.SetLocalScale(glm::vec3(scale, scale, 1.0F));
        lastWritten.reset();
        return;
    }
    if (const RectTransform* parent = ParentRect()) {
        WriteLocalPosition(parent->Rect());
    } else {
        WriteLocalPosition(std::nullopt);
    }
}

void RectTransform::WriteLocalPosition(const std::optional<UiRect>& parentRect) {
    Transform& transform = GetTransform();
    const auto pivotPoint = [&] {
        return parentRect.has_value() ? PivotPointWithin(*parentRect) : AnchoredPosition;
    };
    glm::vec3 local = transform.LocalPosition();
    if (lastWritten.has_value() && glm::vec2(local.x, local.y) != *lastWritten) {
        // Moved through the Transform since the last write: keep that place under the current
        // anchors (which may have changed too).
        AnchoredPosition += glm::vec2(local.x, local.y) - pivotPoint();
    }
    const glm::vec2 point = pivotPoint();
    local.x = point.x;
    local.y = point.y;
    transform.SetLocalPosition(local);
    lastWritten = point;
}

void RectTransform::Sync() {
    std::vector<RectTransform*> chain;
    for (RectTransform* at = this; at != nullptr; at = at->ParentRect()) {
        chain.push_back(at);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->ApplyToTransform();
    }
}

void RectTransform::SyncTree() {
    Sync();
    // Each rectangle is written once and handed to its children, which find their parents'
    // rectangles that way instead of walking up the chain again.
    const GameObject& object = GetGameObject();
    std::optional<UiRect> first;
    object.ForEachComponent<RectTransform>([&](RectTransform& rect) {
        if (&rect != this) {
            // Another rectangle on this object: the parent's is not written here.
            rect.ApplyToTransform();
        }
        if (!first.has_value()) {
            first = rect.Rect();
        }
    });
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        SyncBelow(object.GetChild(i), first);
    }
}

void RectTransform::SyncBelow(const GameObject& object, const std::optional<UiRect>& parentRect) {
    // Children take the rectangle of their object's first RectTransform, as ParentRect does.
    std::optional<UiRect> first;
    object.ForEachComponent<RectTransform>([&](RectTransform& rect) {
        UiRect written;
        if (parentRect.has_value()) {
            rect.WriteLocalPosition(parentRect);
            written = rect.RectWithin(*parentRect);
        } else {
            // The root of a tree of its own (no rectangle above it).
            rect.ApplyToTransform();
            written = rect.Rect();
        }
        if (!first.has_value()) {
            first = written;
        }
    });
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        SyncBelow(object.GetChild(i), first);
    }
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() {
    Sync();
    const UiRect rect = Rect();
    const glm::vec2 max = rect.Max();
    const Transform& transform = GetTransform();
    return {transform.TransformPoint(glm::vec3(rect.Min.x, rect.Min.y, 0.0F)),
            transform.TransformPoint(glm::vec3(rect.Min.x, max.y, 0.0F)),
            transform.TransformPoint(glm::vec3(max.x, max.y, 0.0F)),
            transform.TransformPoint(glm::vec3(max.x, rect.Min.y, 0.0F))};
}

UiRect RectTransform::ScreenRect() {
    std::array<glm::vec3, 4> corners = GetWorldCorners();
    if (Canvas* canvas = RootCanvas(); canvas != nullptr && canvas->IsWorldSpace()) {
        const glm::mat4 toPlane = glm::inverse(canvas->PlaneToWorld());
        for (glm::vec3& corner : corners) {
            corner = glm::vec3(toPlane * glm::vec4(corner, 1.0F));
        }
    }
    glm::vec2 low(corners[0]);
    glm::vec2 high(corners[0]);
    for (const glm::vec3& corner : corners) {
        low = glm::min(low, glm::vec2(corner));
        high = glm::max(high, glm::vec2(corner));
    }
    return {low, high - low};
}

void RectTransform::SetAnchorsAndPivot(const glm::vec2& point) {
    AnchorMin = point;
    AnchorMax = point;
    Pivot = point;
}

void RectTransform::Stretch() {
    AnchorMin = glm::vec2(0.0F);
    AnchorMax = glm::vec2(1.0F);
    AnchoredPosition = glm::vec2(0.0F);
    SizeDelta = glm::vec2(0.0F);
}

void RectTransform::SetSizeWithCurrentAnchors(const int axis, const float size) {
    const RectTransform* parent = ParentRect();
    const float parentSize = parent != nullptr ? parent->Rect().Size[axis] : 0.0F;
    SizeDelta[axis] = size - parentSize * (AnchorMax[axis] - AnchorMin[axis]);
}

}  // namespace engine::ui
