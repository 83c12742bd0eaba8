// The event system's pointer side: the instance kept per scene, hit tests, the delivery of
// pointer events (enter and exit, down and up, click, drag) and the input field that holds the
// text focus. The keyboard's selection, its keys and the focus ring are in
// EventSystemKeyboard.cpp.

#include "engine/ui/EventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Find.h"
#include "engine/core/Singleton.h"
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
                .Range(0, 50));

using detail::Deliver;
using detail::FindReceiver;

namespace {

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* object) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Ref<GameObject>& entry) { return entry.Get() == object; });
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

std::vector<GameObject*> EventSystem::Hits(const glm::vec2& screenPoint, const bool clipped) {
    std::vector<GameObject*> hits;
    for (Canvas* canvas : FindCanvasesInDrawOrder()) {
        canvas->UpdateLayout();
        detail::WalkGraphics(canvas->GetGameObject(), [&](Graphic& graphic, const UiRect& rect,
                                                          const std::optional<UiRect>& clip) {
            if (graphic.RaycastTarget && rect.Contains(screenPoint) &&
                (!clipped || !clip.has_value() || clip->Contains(screenPoint))) {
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
    if (hit == nullptr) {
        if (const std::optional<PointerHit> world = RaycastWorld(sample.Position)) {
            hit = world->Object;
            state.WorldHit = *world;
        }
    }

    auto event = [&] {
        PointerEventData data = MakeEvent(sample.PointerId, state);
        data.Delta = delta;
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
