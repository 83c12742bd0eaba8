#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Find.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

PIM_REFLECT(EventSystem, "engine.ui.EventSystem",
            .Base<Component>()
                .Field("DragThresholdPixels", &EventSystem::DragThresholdPixels)
                .Range(0, 200)
                .Field("FocusRingColor", &EventSystem::FocusRingColor)
                .Field("FocusRingWidth", &EventSystem::FocusRingWidth)
                .Range(0, 50));

namespace {

template <class Handler>
bool HasReceiver(const GameObject& object) {
    for (std::size_t index = 0; index < object.ComponentCount(); ++index) {
        Component& component = object.GetComponentAt(index);
        if (dynamic_cast<Handler*>(&component) != nullptr && component.IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The nearest object, from `start` up through its ancestors, with an active receiver of Handler.
template <class Handler>
GameObject* FindReceiver(GameObject* start) {
    for (GameObject* at = start; at != nullptr; at = at->Parent()) {
        if (HasReceiver<Handler>(*at)) {
            return at;
        }
    }
    return nullptr;
}

// Calls every active receiver of Handler on `target`. The component list is read afresh for
// each call, since a receiver may add or destroy components.
template <class Handler, class Call>
void Deliver(const Ref<GameObject>& target, Call&& call) {
    std::vector<Ref<Component>> receivers;
    if (GameObject* object = target.Get()) {
        for (Component* component : object->Components()) {
            if (dynamic_cast<Handler*>(component) != nullptr) {
                receivers.emplace_back(component);
            }
        }
    }
    for (const Ref<Component>& receiver : receivers) {
        Component* component = receiver.Get();
        if (component != nullptr && component->IsActiveAndEnabled()) {
            call(*dynamic_cast<Handler*>(component));
        }
    }
}

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* object) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Ref<GameObject>& entry) { return entry.Get() == object; });
}

}  // namespace

EventSystem* EventSystem::Current() {
    return FirstInstance<EventSystem>();
}

void EventSystem::Awake() {
    KeepFirstInstance(*this);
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

namespace engine::ui {

namespace {
template <class Widget>
bool IsLiveWidget(const GameObject& object) {
    const auto* widget = object.GetComponent<Widget>();
    return widget != nullptr && widget->IsActiveAndEnabled() && widget->Interactable;
}

void CollectSelectable(GameObject& object, std::vector<GameObject*>& out) {
    if (!object.ActiveSelf()) {
        return;
    }
    if (object.GetComponent<RectTransform>() != nullptr &&
        (IsLiveWidget<Button>(object) || IsLiveWidget<InputField>(object))) {
        out.push_back(&object);
    }
    for (std::size_t index = 0; index < object.ChildCount(); ++index) {
        CollectSelectable(object.GetChild(index), out);
    }
}

glm::vec2 CentreOf(GameObject& object) {
    return object.GetComponent<RectTransform>()->ScreenRect().Center();
}

// Brings `object` inside the viewport of every scroll view whose content holds it.
void ScrollIntoView(GameObject& object) {
    auto* rect = object.GetComponent<RectTransform>();
    for (GameObject* at = object.Parent(); at != nullptr && rect != nullptr; at = at->Parent()) {
        for (ScrollView* view : at->GetComponents<ScrollView>()) {
            view->ScrollIntoView(*rect);
        }
    }
}
}  // namespace

bool EventSystem::CanSelect(GameObject& object) {
    if (!object.ActiveInHierarchy() || object.GetComponent<RectTransform>() == nullptr ||
        !(IsLiveWidget<Button>(object) || IsLiveWidget<InputField>(object))) {
        return false;
    }
    const std::vector<GameObject*> hits = Hits(CentreOf(object), false);
    return !hits.empty() && FindReceiver<IPointerClickHandler>(hits.front()) == &object;
}

std::vector<GameObject*> EventSystem::Selectables() {
    std::vector<GameObject*> all;
    for (Canvas* canvas : FindCanvasesInDrawOrder()) {
        canvas->UpdateLayout();
        CollectSelectable(canvas->GetGameObject(), all);
    }
    std::vector<GameObject*> open;
    for (GameObject* object : all) {
        if (CanSelect(*object)) {
            open.push_back(object);
        }
    }
    return open;
}

GameObject* EventSystem::Selected() {
    GameObject* object = selected.Get();
    return object != nullptr && CanSelect(*object) ? object : nullptr;
}

void EventSystem::Select(GameObject* object) {
    if (object != selected.Get()) {
        ReleaseKeyPress(false);
    }
    selected = object;
    if (object == nullptr) {
        return;
    }
    auto* field = object->GetComponent<InputField>();
    Focus(field);
    ScrollIntoView(*object);
}

// Plan: start from the selection (or the focused field); with none, take the first selectable
// (the last for Shift+Tab). Tab steps in draw order, round the end; an arrow takes the nearest
// selectable whose centre lies ahead in its direction, sideways distance counting double.
void EventSystem::Navigate(const UiKey key, const bool shift) {
    const std::vector<GameObject*> open = Selectables();
    if (open.empty()) {
        return;
    }
    GameObject* from = Selected();
    if (from == nullptr && focused.Get() != nullptr) {
        GameObject& field = focused->GetGameObject();
        from = std::find(open.begin(), open.end(), &field) != open.end() ? &field : nullptr;
    }
    const bool backwards = key == UiKey::Tab && shift;
    if (from == nullptr) {
        Select(backwards ? open.back() : open.front());
        return;
    }
    const auto at =
        static_cast<std::size_t>(std::find(open.begin(), open.end(), from) - open.begin());
    if (key == UiKey::Tab) {
        const std::size_t count = open.size();
        Select(open[(at + (backwards ? count - 1 : 1)) % count]);
        return;
    }
    glm::vec2 direction{0.0F};
    switch (key) {
        case UiKey::Left:
            direction = {-1.0F, 0.0F};
            break;
        case UiKey::Right:
            direction = {1.0F, 0.0F};
            break;
        case UiKey::Up:
            direction = {0.0F, 1.0F};
            break;
        case UiKey::Down:
            direction = {0.0F, -1.0F};
            break;
        default:
            return;
    }
    const glm::vec2 start = CentreOf(*from);
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* candidate : open) {
        const glm::vec2 offset = CentreOf(*candidate) - start;
        const float ahead = glm::dot(offset, direction);
        if (candidate == from || ahead <= 0.5F) {
            continue;
        }
        const float sideways = std::abs(offset.x * direction.y - offset.y * direction.x);
        const float score = ahead + 2.0F * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best != nullptr) {
        Select(best);
    }
}

void EventSystem::KeyDown(const UiKey key, const bool shift) {
    InputField* field = focused.Get();
    switch (key) {
        case UiKey::Left:
        case UiKey::Right:
            if (field != nullptr) {
                field->MoveCaret(key == UiKey::Left ? -1 : 1);
            } else {
                Navigate(key, shift);
            }
            return;
        case UiKey::Up:
        case UiKey::Down:
        case UiKey::Tab:
            Navigate(key, shift);
            return;
        case UiKey::Backspace:
            Backspace();
            return;
        case UiKey::Delete:
            if (field != nullptr) {
                field->Delete();
            }
            return;
        case UiKey::Escape:
            Cancel();
            return;
        case UiKey::Return:
            if (field != nullptr) {
                field->Submit();
                return;
            }
            break;
        case UiKey::Space:
            if (field != nullptr) {
                return;  // typed text
            }
            break;
    }
    GameObject* object = Selected();
    auto* button = object != nullptr ? object->GetComponent<Button>() : nullptr;
    if (button != nullptr) {
        keyPressed = button;
        button->SetKeyHeld(true);
    }
}

void EventSystem::KeyUp(const UiKey key) {
    if (key == UiKey::Return || key == UiKey::Space) {
        ReleaseKeyPress(true);
    }
}

void EventSystem::ReleaseKeyPress(const bool press) {
    Button* button = keyPressed.Get();
    keyPressed.Reset();
    if (button == nullptr) {
        return;
    }
    button->SetKeyHeld(false);
    GameObject* object = Selected();
    if (press && object == &button->GetGameObject()) {
        button->Press();
    }
}

void EventSystem::Cancel() {
    GameObject* start = nullptr;
    if (InputField* field = focused.Get()) {
        start = &field->GetGameObject();
        field->Cancel();
    } else if (GameObject* object = Selected()) {
        start = object;
    } else {
        start = lastPressed.Get();
    }
    Deliver<ICancelHandler>(FindReceiver<ICancelHandler>(start),
                            [](ICancelHandler& handler) { handler.OnCancel(); });
}

void EventSystem::AppendFocusRing(const Canvas& canvas, std::vector<UiDrawCommand>& out) {
    GameObject* object = selected.Get();
    if (object == nullptr || FocusRingWidth <= 0.0F) {
        return;
    }
    auto* rect = object->GetComponent<RectTransform>();
    if (rect == nullptr || rect->RootCanvas() != &canvas || !CanSelect(*object)) {
        return;
    }
    const float width = FocusRingWidth * canvas.Scale();
    const UiRect inner = rect->ScreenRect();
    const UiRect outer{inner.Min - glm::vec2(width), inner.Size + glm::vec2(2.0F * width)};
    const UiRect sides[] = {
        {outer.Min, {outer.Size.x, width}},                     // bottom
        {{outer.Min.x, inner.Max().y}, {outer.Size.x, width}},  // top
        {{outer.Min.x, inner.Min.y}, {width, inner.Size.y}},    // left
        {{inner.Max().x, inner.Min.y}, {width, inner.Size.y}},  // right
    };
    for (const UiRect& side : sides) {
        UiDrawCommand command;
        command.Type = UiDrawCommand::Kind::Rect;
        command.ScreenRect = side;
        command.Tint = FocusRingColor;
        out.push_back(command);
    }
}

}  // namespace engine::ui
