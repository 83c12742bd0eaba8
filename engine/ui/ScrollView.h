#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform;

// A window (Viewport; its own rectangle when empty) onto a larger Content rectangle, usually the
// viewport's child. Dragging moves the content along the enabled axes, kept so the content
// always covers the viewport; what lies outside the viewport is neither drawn nor hit.
//
// NormalizedPosition is, per axis, how far the content is scrolled: x 0 shows its left edge and 1
// its right edge, y 0 its bottom and 1 its top. An axis whose content is no larger than the
// viewport has nowhere to go: it reads 0 there (and the content's left or top edge is held at the
// viewport's). OnValueChanged gets the position after each move.
class ScrollView : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    PIM_REFLECTABLE(ScrollView);

    Ref<RectTransform> Content;
    Ref<RectTransform> Viewport;
    bool Horizontal = true;
    bool Vertical = true;
    EventHook<glm::vec2> OnValueChanged;

    glm::vec2 NormalizedPosition();
    void SetNormalizedPosition(const glm::vec2& position);
    // Moves the content, on the enabled axes, just far enough that `target` (a rectangle inside
    // the content) lies inside the viewport; nothing for a target outside the content.
    void ScrollIntoView(RectTransform& target);
    // Moves the content back within its bounds when the viewport or the content changed size
    // (the screen turned, entries went away); Canvas::UpdateLayout calls it after each layout.
    void KeepContentInBounds();

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

private:
    RectTransform* ViewportRect() const;
    // Moves the content by `offset` (in the content's parent units) on the enabled axes, then
    // keeps it within its bounds.
    void MoveContent(const glm::vec2& offset);
    // Keeps the content within its bounds: whether it had to move.
    bool ClampContent();

    bool dragging = false;
    glm::vec2 dragPressPoint{0.0F};     // screen pixels
    glm::vec2 dragStartPosition{0.0F};  // the content's AnchoredPosition at the press
};

// The object clips what lies below it: it is a scroll view's viewport.
bool IsScrollViewport(const GameObject& object);

}  // namespace engine::ui
