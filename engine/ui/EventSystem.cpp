// The event system's pointer side: the instance kept per scene, hit tests, the delivery of
// pointer events (enter and exit, down and up, click, drag) and the input field that holds the
// text focus. The keyboard's selection, its keys and the focus ring are in
// EventSystemKeyboard.cpp.

#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Find.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Receivers.h"

namespace engine::ui {

PIM_REFLECT(EventSystem, "engine.ui.EventSystem",
            .Base<Component>()
                .Field("DragThresholdPixels", &EventSystem::DragThresholdPixels)
                .Range(0, 200)
                .Field("FocusRingColor", &EventSystem::FocusRingColor)
                .Field("FocusRingWidth", &EventSystem::FocusRingWidth)
                .Field("ArrowKeysSelect", &EventSystem::ArrowKeysSelect)
                .Range(0, 50));

using detail::Deliver;
using detail::FindReceiver;

namespace {

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* object) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Ref<GameObject>& entry) { return entry.Get() == object; });
}

// On a world-space canvas, what `owner`'s receivers get is in its plane's pixels, the units its
// rectangles are in (a slider follows the finger along a turned panel); elsewhere, screen
// pixels. A position whose ray misses the plane stays as it was.
void IntoCanvasPlane(PointerEventData& event, GameObject* owner) {
    RectTransform* rect = owner != nullptr ? owner->GetComponentInParent<RectTransform>() : nullptr;
    Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
    if (canvas == nullptr || !canvas->IsWorldSpace()) {
        return;
    }
    const std::optional<Canvas::PlaneHit> now = canvas->ScreenToPlane(event.Position);
    const std::optional<Canvas::PlaneHit> before =
        canvas->ScreenToPlane(event.Position - event.Delta);
    const std::optional<Canvas::PlaneHit> pressed = canvas->ScreenToPlane(event.PressPosition);
    if (now.has_value()) {
        event.Delta = before.has_value() ? now->Point - before->Point : glm::vec2(0.0F);
        event.Position = now->Point;
    }
    if (pressed.has_value()) {
        event.PressPosition = pressed->Point;
    }
}
}  // namespace

void EventSystem::Awake() {
    if (KeepFirstInstance(*this)) {
        installed.emplace(*this);
    }
}

void EventSystem::Update() {
    if (queued.empty()) {
        return;
    }
    const std::vector<PointerSample> samples = std::move(queued);
    queued.clear();
    Process(samples);
}

std::vector<GameObject*> EventSystem::RaycastAll(const glm::vec2& screenPoint) {
    return Hits(screenPoint, true);
}

// 1. World-space canvases that the pointer's ray meets, farthest first; then the screen's
//    canvases in draw order, so that after the reversal the screen's come first and nearer
//    panels before farther ones.
// 2. In each, the raycast targets under the point (the plane point on a world-space canvas).
std::vector<GameObject*> EventSystem::Hits(const glm::vec2& screenPoint, const bool clipped) {
    std::vector<std::pair<Canvas*, glm::vec2>> visited;
    std::vector<std::pair<float, std::pair<Canvas*, glm::vec2>>> panels;
    for (Canvas* canvas : FindWorldCanvases()) {
        if (!canvas->HitTesting) {
            continue;
        }
        canvas->UpdateLayout();
        if (const std::optional<Canvas::PlaneHit> hit = canvas->ScreenToPlane(screenPoint)) {
            panels.push_back({hit->Distance, {canvas, hit->Point}});
        }
    }
    std::stable_sort(panels.begin(), panels.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& panel : panels) {
        visited.push_back(panel.second);
    }
    for (Canvas* canvas : FindCanvasesInDrawOrder()) {
        if (canvas->HitTesting) {
            canvas->UpdateLayout();
            visited.emplace_back(canvas, screenPoint);
        }
    }
    std::vector<GameObject*> hits;
    for (const auto& [canvas, point] : visited) {
        detail::WalkGraphics(canvas->GetGameObject(), [&](Graphic& graphic, const UiRect& rect,
                                                          const std::optional<UiRect>& clip) {
            if (graphic.RaycastTarget && rect.Contains(point) &&
                (!clipped || !clip.has_value() || clip->Contains(point))) {
                hits.push_back(&graphic.GetGameObject());
            }
        });
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::Raycast(const glm::vec2& screenPoint) {
    const std::vector<GameObject*> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

std::optional<float> EventSystem::WorldCanvasDistance(const GameObject& hit,
                                                      const glm::vec2& screenPoint) {
    Canvas* outermost = nullptr;
    for (const Transform* at = &hit.GetTransform(); at != nullptr; at = at->Parent()) {
        if (auto* canvas = at->GetGameObject().GetComponent<Canvas>()) {
            outermost = canvas;
        }
    }
    if (outermost == nullptr || !outermost->IsWorldSpace()) {
        return std::nullopt;
    }
    const std::optional<Canvas::PlaneHit> plane = outermost->ScreenToPlane(screenPoint);
    if (!plane.has_value()) {
        return std::nullopt;
    }
    return plane->Distance;
}

std::optional<PointerHit> EventSystem::RaycastWorld(const glm::vec2& screenPoint) {
    std::vector<PointerRaycaster*> raycasters;
    for (PointerRaycaster* raycaster : FindObjectsOfType<PointerRaycaster>()) {
        if (raycaster->IsActiveAndEnabled()) {
            raycasters.push_back(raycaster);
        }
    }
    // Highest priority first; scene order among equals, so the outcome never depends on sorting.
    std::stable_sort(raycasters.begin(), raycasters.end(),
                     [](const PointerRaycaster* a, const PointerRaycaster* b) {
                         return a->Priority() > b->Priority();
                     });
    std::optional<PointerHit> best;
    std::optional<float> bestPriority;
    for (PointerRaycaster* raycaster : raycasters) {
        if (best && raycaster->Priority() != *bestPriority) {
            break;
        }
        const std::optional<PointerHit> hit = raycaster->RaycastPointer(screenPoint);
        if (hit && hit->Object != nullptr && (!best || hit->Distance < best->Distance)) {
            best = hit;
            bestPriority = raycaster->Priority();
        }
    }
    return best;
}

bool EventSystem::IsPointerOverUI(const int pointerId) const {
    const auto found = pointers.find(pointerId);
    return found != pointers.end() && found->second.HoveredOnCanvas &&
           found->second.Hovered.Get() != nullptr;
}

bool EventSystem::IsPointerDown(const int pointerId) const {
    const auto found = pointers.find(pointerId);
    return found != pointers.end() && found->second.Down;
}

PointerEventData EventSystem::MakeEvent(const int pointerId, const PointerState& state) const {
    PointerEventData event;
    event.PointerId = pointerId;
    event.Position = state.Position;
    event.PressPosition = state.PressPosition;
    event.IsDrag = state.IsDrag;
    event.Hovered = state.Hovered;
    if (!state.HoveredOnCanvas && state.Hovered.Get() != nullptr) {
        event.WorldPosition = state.WorldHit.WorldPosition;
        event.WorldNormal = state.WorldHit.WorldNormal;
    }
    event.PressTarget = state.PressTarget;
    return event;
}

void EventSystem::Process(const std::span<const PointerSample> samples) {
    for (const PointerSample& sample : samples) {
        Handle(sample);
    }
}

void EventSystem::UpdateHover(PointerState& state, GameObject* hit, const PointerEventData& event) {
    std::vector<Ref<GameObject>> path;
    for (GameObject* at = hit; at != nullptr; at = at->Parent()) {
        path.emplace_back(at);
    }
    state.Hovered = hit;
    // Exits innermost first, enters outermost first: the order a pointer crosses the edges.
    const std::vector<Ref<GameObject>> previous = std::move(state.Entered);
    state.Entered = path;
    for (const Ref<GameObject>& old : previous) {
        if (old.Get() != nullptr && !Contains(path, old.Get())) {
            Deliver<IPointerExitHandler>(old, [&](auto& handler) { handler.OnPointerExit(event); });
        }
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (!Contains(previous, it->Get())) {
            Deliver<IPointerEnterHandler>(*it,
                                          [&](auto& handler) { handler.OnPointerEnter(event); });
        }
    }
}

void EventSystem::ExitAll(PointerState& state, const PointerEventData& event) {
    const std::vector<Ref<GameObject>> previous = std::move(state.Entered);
    state.Entered.clear();
    state.Hovered.Reset();
    for (const Ref<GameObject>& old : previous) {
        Deliver<IPointerExitHandler>(old, [&](auto& handler) { handler.OnPointerExit(event); });
    }
}

// Plan for one sample:
//  1. hit test at the new position; the move (delta) and the drag flag follow from the press;
//  2. exit/enter where the hovered object changed;
//  3. a press: down to the nearest down receiver; the click and drag receivers are remembered;
//     the focus moves to the input field pressed (or none);
//  4. movement while down: begin drag once past the threshold, then drag;
//  5. a release: up to the press target, click when still over the same click receiver and no
//     drag, end drag, and exit from everything (a lifted finger hovers over nothing).
void EventSystem::Handle(const PointerSample& sample) {
    PointerState& state = pointers[sample.PointerId];
    const glm::vec2 delta = sample.Position - state.Position;
    state.Position = sample.Position;
    GameObject* hit = Raycast(sample.Position);
    state.HoveredOnCanvas = hit != nullptr;
    state.WorldHit = {};
    // A panel standing in the scene can be behind a 3D object: the nearer of the two takes the
    // pointer. The screen's canvases cover the scene.
    const std::optional<float> panelDistance =
        hit != nullptr ? WorldCanvasDistance(*hit, sample.Position) : std::nullopt;
    if (hit == nullptr || panelDistance.has_value()) {
        const std::optional<PointerHit> world = RaycastWorld(sample.Position);
        if (world && (hit == nullptr || world->Distance < *panelDistance)) {
            hit = world->Object;
            state.HoveredOnCanvas = false;
            state.WorldHit = *world;
        }
    }

    auto event = [&] {
        PointerEventData data = MakeEvent(sample.PointerId, state);
        data.Delta = delta;
        // A gesture's events go to what it pressed or drags; other moves to what is hovered.
        GameObject* owner = hit;
        if (state.Down || sample.Released) {
            if (GameObject* pressed = state.PressTarget.Get()) {
                owner = pressed;
            } else if (GameObject* dragged = state.DragTarget.Get()) {
                owner = dragged;
            }
        }
        IntoCanvasPlane(data, owner);
        return data;
    };

    if (sample.Pressed) {
        state.Down = true;
        state.IsDrag = false;
        state.DragStarted = false;
        state.PressPosition = sample.Position;
        state.PressTarget.Reset();
        lastPressed = hit;
        ReleaseKeyPress(false);
        selected.Reset();
    }
    UpdateHover(state, hit, event());

    if (sample.Pressed) {
        state.PressTarget = FindReceiver<IPointerDownHandler>(hit);
        state.ClickTarget = FindReceiver<IPointerClickHandler>(hit);
        state.DragTarget = FindReceiver<IDragHandler>(hit);
        Focus(hit != nullptr ? hit->GetComponentInParent<InputField>() : nullptr);
        Deliver<IPointerDownHandler>(state.PressTarget,
                                     [&](auto& handler) { handler.OnPointerDown(event()); });
    }

    if (state.Down && !state.IsDrag &&
        glm::distance(sample.Position, state.PressPosition) > DragThresholdPixels) {
        state.IsDrag = true;
        if (state.DragTarget.Get() != nullptr) {
            state.DragStarted = true;
            Deliver<IBeginDragHandler>(state.DragTarget,
                                       [&](auto& handler) { handler.OnBeginDrag(event()); });
        }
    }
    if (state.Down && state.DragStarted && delta != glm::vec2(0.0F)) {
        Deliver<IDragHandler>(state.DragTarget, [&](auto& handler) { handler.OnDrag(event()); });
    }

    if (sample.Released && state.Down) {
        state.Down = false;
        const PointerEventData released = event();
        Deliver<IPointerUpHandler>(state.PressTarget,
                                   [&](auto& handler) { handler.OnPointerUp(released); });
        if (!state.IsDrag && state.ClickTarget.Get() != nullptr &&
            FindReceiver<IPointerClickHandler>(hit) == state.ClickTarget.Get()) {
            Deliver<IPointerClickHandler>(state.ClickTarget,
                                          [&](auto& handler) { handler.OnPointerClick(released); });
        }
        if (state.DragStarted) {
            Deliver<IEndDragHandler>(state.DragTarget,
                                     [&](auto& handler) { handler.OnEndDrag(released); });
        }
        state.DragStarted = false;
        state.ClickTarget.Reset();
        state.DragTarget.Reset();
        ExitAll(state, released);
    }
}

InputField* EventSystem::FocusedInputField() const {
    return focused.Get();
}

void EventSystem::Focus(InputField* field) {
    InputField* previous = focused.Get();
    focused = field;
    if (previous != nullptr && previous != field) {
        previous->Refresh();
    }
    if (field != nullptr) {
        field->Refresh();
    }
}

void EventSystem::InsertText(const std::string& utf8) {
    if (InputField* field = focused.Get()) {
        field->InsertText(utf8);
    }
}

void EventSystem::Backspace() {
    if (InputField* field = focused.Get()) {
        field->Backspace();
    }
}

void EventSystem::Submit() {
    if (InputField* field = focused.Get()) {
        field->Submit();
    }
}

}  // namespace engine::ui
