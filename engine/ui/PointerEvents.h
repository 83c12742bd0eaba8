/*
 * Bridges the pointer handler interfaces to event hooks: each override only invokes the hook of
 * the matching name with the event it was given. Because the component implements these interfaces
 * whether or not a hook is wired, its object counts as a receiver for all of these events, and
 * they stop there instead of reaching an ancestor. Cancel is not among them.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

// Pointer events of its object as event hooks, for wiring in scene data (a joystick's touch area
// calling PointerDown on the joystick). Each hook passes the PointerEventData.
class PointerEvents : public Component,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    PIM_REFLECTABLE(PointerEvents);

    EventHook<PointerEventData> PointerEnter;
    EventHook<PointerEventData> PointerExit;
    EventHook<PointerEventData> PointerDown;
    EventHook<PointerEventData> PointerUp;
    EventHook<PointerEventData> PointerClick;
    EventHook<PointerEventData> BeginDrag;
    // Implementing IDragHandler makes this object the drag's receiver even with nothing wired
    // here, so a draggable ancestor gets no drags that start on it.
    EventHook<PointerEventData> Drag;
    EventHook<PointerEventData> EndDrag;

    void OnPointerEnter(const PointerEventData& event) override { PointerEnter.Invoke(event); }
    void OnPointerExit(const PointerEventData& event) override { PointerExit.Invoke(event); }
    void OnPointerDown(const PointerEventData& event) override { PointerDown.Invoke(event); }
    void OnPointerUp(const PointerEventData& event) override { PointerUp.Invoke(event); }
    void OnPointerClick(const PointerEventData& event) override { PointerClick.Invoke(event); }
    void OnBeginDrag(const PointerEventData& event) override { BeginDrag.Invoke(event); }
    void OnDrag(const PointerEventData& event) override { Drag.Invoke(event); }
    void OnEndDrag(const PointerEventData& event) override { EndDrag.Invoke(event); }
};

}  // namespace engine::ui
