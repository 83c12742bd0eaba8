/*
 * Scrolls by changing the content's AnchoredPosition and measuring where its corners land. Content
 * and viewport are both measured in the space of the content's parent, the units of
 * AnchoredPosition, so differences between their edges can be added to it directly. Drags,
 * ScrollIntoView and SetNormalizedPosition end in MoveContent, which limits the result through
 * ClampContent and then reports it. KeepContentInBounds applies the same limit without a move.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

PIM_REFLECT(ScrollView, "engine.ui.ScrollView",
            .Base<Component>()
                .Field("Content", &ScrollView::Content)
                .Field("Viewport", &ScrollView::Viewport)
                .Field("Horizontal", &ScrollView::Horizontal)
                .Field("Vertical", &ScrollView::Vertical)
                .Field("OnValueChanged", &ScrollView::OnValueChanged)
                .Method("SetNormalizedPosition", &ScrollView::SetNormalizedPosition));

namespace {
// The lower-left and upper-right corners of `rect` in the local space of `space`.
UiRect RectIn(RectTransform& rect, const Transform& space) {
    // GetWorldCorners syncs the Transforms first, so an AnchoredPosition changed just before
    // already counts. Corners 0 and 2 describe the whole rectangle as long as it is not rotated
    // against `space`.
    const auto corners = rect.GetWorldCorners();
    const glm::vec3 low = space.InverseTransformPoint(corners[0]);
    const glm::vec3 high = space.InverseTransformPoint(corners[2]);
    return {glm::vec2(low), glm::vec2(high - low)};
}
}  // namespace

// Still null when Viewport is empty and this object has no RectTransform, so callers check the
// result.
RectTransform* ScrollView::ViewportRect() const {
    if (RectTransform* viewport = Viewport.Get()) {
        return viewport;
    }
    return GetComponent<RectTransform>();
}

glm::vec2 ScrollView::NormalizedPosition() {
    RectTransform* content = Content.Get();
    RectTransform* view = ViewportRect();
    if (content == nullptr || view == nullptr) {
        return glm::vec2(0.0F);
    }
    const Transform& space = content->GetTransform().Parent() != nullptr
                                 ? *content->GetTransform().Parent()
                                 : content->GetTransform();
    const UiRect contentRect = RectIn(*content, space);
    const UiRect viewRect = RectIn(*view, space);
    glm::vec2 position(0.0F);
    for (int axis = 0; axis < 2; ++axis) {
        // With content 300 wide, a view of 100 and the content's left edge 50 left of the view's,
        // hidden is 200 and the position 50 / 200 = 0.25. An axis with nothing hidden keeps 0 and
        // avoids the division.
        const float hidden = contentRect.Size[axis] - viewRect.Size[axis];
        if (hidden > 0.0F) {
            position[axis] = (viewRect.Min[axis] - contentRect.Min[axis]) / hidden;
        }
    }
    return position;
}

void ScrollView::SetNormalizedPosition(const glm::vec2& position) {
    RectTransform* content = Content.Get();
    RectTransform* view = ViewportRect();
    if (content == nullptr || view == nullptr) {
        return;
    }
    const Transform& space = content->GetTransform().Parent() != nullptr
                                 ? *content->GetTransform().Parent()
                                 : content->GetTransform();
    const UiRect contentRect = RectIn(*content, space);
    const UiRect viewRect = RectIn(*view, space);
    glm::vec2 offset(0.0F);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = std::max(0.0F, contentRect.Size[axis] - viewRect.Size[axis]);
        // The inverse of NormalizedPosition: with 200 hidden, a position of 0.25 puts the
        // content's low edge 50 below the view's.
        const float wanted = viewRect.Min[axis] - std::clamp(position[axis], 0.0F, 1.0F) * hidden;
        offset[axis] = wanted - contentRect.Min[axis];
    }
    // Written here instead of passed to MoveContent, so it also applies to an axis that Horizontal
    // or Vertical turns off. The zero move below still limits the content and invokes
    // OnValueChanged.
    content->AnchoredPosition += offset;
    MoveContent(glm::vec2(0.0F));
}

void ScrollView::ScrollIntoView(RectTransform& target) {
    RectTransform* content = Content.Get();
    RectTransform* view = ViewportRect();
    if (content == nullptr || view == nullptr ||
        !target.GetTransform().IsChildOf(content->GetTransform())) {
        return;
    }
    const Transform& space = content->GetTransform().Parent() != nullptr
                                 ? *content->GetTransform().Parent()
                                 : content->GetTransform();
    const UiRect targetRect = RectIn(target, space);
    const UiRect viewRect = RectIn(*view, space);
    glm::vec2 offset(0.0F);
    for (int axis = 0; axis < 2; ++axis) {
        // The low edge is tested first, so a target sticking out on both sides is aligned by its
        // low edge. For a view of 0 to 100 and a target of 120 to 160, the offset is 100 - 160 =
        // -60.
        if (targetRect.Min[axis] < viewRect.Min[axis]) {
            offset[axis] = viewRect.Min[axis] - targetRect.Min[axis];
        } else if (targetRect.Max()[axis] > viewRect.Max()[axis]) {
            offset[axis] = viewRect.Max()[axis] - targetRect.Max()[axis];
        }
    }
    MoveContent(offset);
}

void ScrollView::MoveContent(const glm::vec2& offset) {
    RectTransform* content = Content.Get();
    if (content == nullptr || ViewportRect() == nullptr) {
        return;
    }
    if (Horizontal) {
        content->AnchoredPosition.x += offset.x;
    }
    if (Vertical) {
        content->AnchoredPosition.y += offset.y;
    }
    ClampContent();
    // Invoked even when the offset was zero or the limit undid it, so listeners can get the same
    // position twice.
    OnValueChanged.Invoke(NormalizedPosition());
}

void ScrollView::KeepContentInBounds() {
    // Unlike MoveContent, this notifies only after a real correction, so repeated layouts with
    // nothing to correct stay silent.
    if (ClampContent()) {
        OnValueChanged.Invoke(NormalizedPosition());
    }
}

bool ScrollView::ClampContent() {
    RectTransform* content = Content.Get();
    RectTransform* view = ViewportRect();
    if (content == nullptr || view == nullptr) {
        return false;
    }
    const Transform& space = content->GetTransform().Parent() != nullptr
                                 ? *content->GetTransform().Parent()
                                 : content->GetTransform();
    const UiRect contentRect = RectIn(*content, space);
    const UiRect viewRect = RectIn(*view, space);
    bool moved = false;
    // Both axes are corrected whatever Horizontal and Vertical say; those gate the requested move
    // in MoveContent, not the bounds.
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = contentRect.Size[axis] - viewRect.Size[axis];
        float correction = 0.0F;
        if (hidden > 0.0F) {
            // The content's low edge stays within [view low - hidden, view low].
            const float low = viewRect.Min[axis] - hidden;
            const float high = viewRect.Min[axis];
            correction = std::clamp(contentRect.Min[axis], low, high) - contentRect.Min[axis];
        } else if (axis == 0) {
            correction = viewRect.Min.x - contentRect.Min.x;  // left edges together
        } else {
            correction = viewRect.Max().y - contentRect.Max().y;  // top edges together
        }
        // Rounding in the corners' round trip through the transforms is no move.
        if (std::abs(correction) > 1e-3F) {
            content->AnchoredPosition[axis] += correction;
            moved = true;
        }
    }
    return moved;
}

void ScrollView::OnBeginDrag(const PointerEventData& event) {
    RectTransform* content = Content.Get();
    if (content == nullptr) {
        return;
    }
    // The content follows the finger from where it went down, so the drag threshold's first
    // pixels are not lost and the row stays under the finger.
    dragging = true;
    dragPressPoint = event.PressPosition;
    dragStartPosition = content->AnchoredPosition;
}

void ScrollView::OnDrag(const PointerEventData& event) {
    RectTransform* content = Content.Get();
    if (content == nullptr) {
        return;
    }
    if (!dragging) {
        OnBeginDrag(event);
    }
    glm::vec3 moved(event.Position - dragPressPoint, 0.0F);
    // On a world-space canvas the pointer is in the plane's pixels, not world units: the move
    // goes through the plane's own transform first, or a finger's few pixels would fling the
    // content by hundreds of canvas units.
    if (Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
        canvas != nullptr && canvas->IsWorldSpace()) {
        // The w of 0 marks a displacement: the plane's own position must not be added to it.
        moved = glm::vec3(canvas->PlaneToWorld() * glm::vec4(moved, 0.0F));
    }
    const Transform* parent = content->GetTransform().Parent();
    const glm::vec2 local(parent != nullptr ? parent->InverseTransformVector(moved) : moved);
    // The goal is worked out from the drag's start, not from the last event, so movement cut off
    // by the limit does not pile up. A finger 50 past the end comes back those 50 before the
    // content moves, and the two are aligned again.
    MoveContent(dragStartPosition + local - content->AnchoredPosition);
}

void ScrollView::OnEndDrag(const PointerEventData& event) {
    static_cast<void>(event);
    dragging = false;
}

// Covers both choices of ViewportRect: the scroll view's own object when Viewport is empty, else
// the object Viewport refers to. For the second, just the direct parent's scroll views are
// searched, so the viewport has to be their child.
bool IsScrollViewport(const GameObject& object) {
    if (const auto* own = object.GetComponent<ScrollView>()) {
        if (own->Viewport.Get() == nullptr) {
            return true;
        }
    }
    const GameObject* parent = object.Parent();
    if (parent == nullptr) {
        return false;
    }
    const auto* rect = object.GetComponent<RectTransform>();
    for (const ScrollView* view : parent->GetComponents<ScrollView>()) {
        if (rect != nullptr && view->Viewport.Get() == rect) {
            return true;
        }
    }
    return false;
}

}  // namespace engine::ui
