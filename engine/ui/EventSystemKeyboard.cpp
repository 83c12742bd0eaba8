// The event system's keyboard side: what can be selected (live buttons and input fields a
// finger could press now), Tab and arrow navigation, the keys sent to the focused field or the
// selected button, cancel, and the focus ring drawn around the selection. Pointer delivery and
// the text focus are in EventSystem.cpp.

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Receivers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

using detail::Deliver;
using detail::FindReceiver;

namespace {
template <class Widget>
bool IsLiveWidget(const GameObject& object) {
    const auto* widget = object.GetComponent<Widget>();
    return widget != nullptr && widget->IsActiveAndEnabled() && widget->Interactable;
}

// Appends an object before its children, which keeps the list in draw order. An inactive object
// cuts off its whole subtree, so children that are active themselves are left out too.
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

// The object must have a RectTransform, as there is no null check; CanSelect tests for one before
// calling this.
glm::vec2 CentreOf(GameObject& object) {
    return object.GetComponent<RectTransform>()->ScreenRect().Center();
}

// Brings `object` inside the viewport of every scroll view whose content holds it.
void ScrollIntoView(GameObject& object) {
    auto* rect = object.GetComponent<RectTransform>();
    // Goes from the innermost scroll view outwards, starting at the parent, so a scroll view on
    // the object itself is not moved. An object without a RectTransform scrolls nothing.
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
    // Hit tests without clipping, so an entry scrolled out of its viewport still counts. The
    // topmost hit may be a child, such as a label on a button; the receiver search leads from it
    // up to the widget. Anything else on top leads to another receiver or none, and the object is
    // refused.
    const std::vector<GameObject*> hits = Hits(CentreOf(object), false);
    return !hits.empty() && FindReceiver<IPointerClickHandler>(hits.front()) == &object;
}

// Works in two passes, so every canvas listed here has its layout updated before the first centre
// is read for a hit test.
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

// Tested anew on each call and never cleared here: a selection covered by a panel reads as null,
// and comes back once it is uncovered.
GameObject* EventSystem::Selected() {
    GameObject* object = selected.Get();
    return object != nullptr && CanSelect(*object) ? object : nullptr;
}

void EventSystem::Select(GameObject* object) {
    // Moving the selection while Return or Space is held lets go of the old button without
    // pressing it. Selecting the same object again keeps the hold.
    if (object != selected.Get()) {
        ReleaseKeyPress(false);
    }
    selected = object;
    if (object == nullptr) {
        return;
    }
    // Null for a button, which takes the focus from the field; KeyDown would otherwise keep
    // sending Return and Space to that field. Select(nullptr) has returned by now and leaves the
    // focus alone.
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
    // A pointer press drops the selection but may focus a field, so navigation goes on from that
    // field, provided it can be selected now.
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
        // Stepping back adds count - 1 because the index is unsigned. With 4 entries, Shift+Tab at
        // 0 gives (0 + 3) % 4 = 3, and Tab at 3 gives (3 + 1) % 4 = 0.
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
            // Screen y points up, so Up is positive.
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
        // A centre must lie more than half a pixel ahead, so Down does not jump to a neighbour in
        // the same row whose centre is a fraction lower.
        if (candidate == from || ahead <= 0.5F) {
            continue;
        }
        // The size of the 2D cross product is the distance off the axis. For Right, an offset of
        // (100, 30) scores 100 + 2 * 30 = 160 and loses to one straight ahead at 150.
        const float sideways = std::abs(offset.x * direction.y - offset.y * direction.x);
        const float score = ahead + 2.0F * sideways;
        // Strictly less, so on a tie the earlier one in draw order wins.
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    // With nothing ahead the selection stays; arrows do not wrap round as Tab does.
    if (best != nullptr) {
        Select(best);
    }
}

// A focused field is served before the selected button. Only Return and Space without a focused
// field leave the switch and reach the button code below it; the other cases return.
void EventSystem::KeyDown(const UiKey key, const bool shift) {
    InputField* field = focused.Get();
    switch (key) {
        case UiKey::Left:
        case UiKey::Right:
            // The caret moves even with ArrowKeysSelect off; that flag governs only moving the
            // selection.
            if (field != nullptr) {
                field->MoveCaret(key == UiKey::Left ? -1 : 1);
            } else if (ArrowKeysSelect) {
                Navigate(key, shift);
            }
            return;
        case UiKey::Up:
        case UiKey::Down:
            if (ArrowKeysSelect) {
                Navigate(key, shift);
            }
            return;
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
    // Only marks the button as held; the press itself waits for KeyUp.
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

// Ends a key hold, with a press only if asked. A pointer press and a change of selection pass
// false, so the later KeyUp finds keyPressed empty and does nothing.
void EventSystem::ReleaseKeyPress(const bool press) {
    Button* button = keyPressed.Get();
    keyPressed.Reset();
    if (button == nullptr) {
        return;
    }
    button->SetKeyHeld(false);
    // Checked again at the release: a button that was disabled, hidden or covered while the key
    // was down is let go but not pressed.
    GameObject* object = Selected();
    if (press && object == &button->GetGameObject()) {
        button->Press();
    }
}

void EventSystem::Cancel() {
    GameObject* start = nullptr;
    if (InputField* field = focused.Get()) {
        // Taken before the field's Cancel, so the search for a receiver below starts at the field
        // whatever that call does to the focus.
        start = &field->GetGameObject();
        field->Cancel();
    } else if (GameObject* object = Selected()) {
        start = object;
    } else {
        // With neither focus nor selection, Escape starts from what the last pointer press hit,
        // which is null if it hit nothing.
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
    // The root canvas is compared first, so other canvases skip the hit test in CanSelect and only
    // the one holding the selection draws the ring.
    if (rect == nullptr || rect->RootCanvas() != &canvas || !CanSelect(*object)) {
        return;
    }
    // Canvas units become screen pixels: a width of 6 at scale 2 is 12 pixels, so a 100 by 40
    // rectangle gets an outer one of 124 by 64, starting 12 pixels further left and down.
    const float width = FocusRingWidth * canvas.Scale();
    const UiRect inner = rect->ScreenRect();
    const UiRect outer{inner.Min - glm::vec2(width), inner.Size + glm::vec2(2.0F * width)};
    // Bottom and top span the full outer width, left and right only the inner height. The sides do
    // not overlap at the corners, where a translucent FocusRingColor would show twice as strong.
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
