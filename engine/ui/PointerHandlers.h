#pragma once

// The receivers of pointer events. A component takes an event by deriving from the interface
// (beside its Component base); the event system hands each event to the first object, from the
// topmost hit graphic's object up through its ancestors, that has a component with the
// interface, and to every such component on that object, in component order. Scene data wires
// events through the PointerEvents component instead, which implements all of these with hooks.

#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& event) = 0;
};

// The pointer left the object (it moved off it, or it was lifted while over it).
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& event) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

// Delivered to the object that took the pointer-down, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

// Released over the same click receiver it went down on, and not a drag.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

// Drags go to the nearest receiver of IDragHandler above the pressed graphic, found at the
// pointer-down: begin once the pointer passes the drag threshold, then each movement, then end
// at the release.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

// Escape (EventSystem::Cancel) goes to the nearest receiver above what the child was working
// with: the focused input field, else the keyboard's selection, else the object pressed last.
class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    virtual void OnCancel() = 0;
};

}  // namespace engine::ui
