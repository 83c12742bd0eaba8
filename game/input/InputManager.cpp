/*
 * Routes fingers and the left mouse button to the objects they grab. Update first lets go of slots
 * no longer held, then passes the frame to RouteTouches or RouteMouse; both use Grab to fill a
 * slot and TriggerInput to reach the receivers. The slots are static and shared by all instances,
 * and each records whether a finger or the mouse holds it, because slot 0 serves both.
 */
#include "game/input/InputManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/input/InputReceiver.h"

namespace Pim::Inputs {

namespace {

using engine::input::TouchPhase;

// Without a current event system nothing counts as interface, and the short circuit keeps Current
// from being asked.
bool IsOverInterface(int pointerId) {
    return engine::ui::EventSystem::HasCurrent() &&
           engine::ui::EventSystem::Current().IsPointerOverUI(pointerId);
}

// The mouse is no pointer of the event system's own: its position is asked about directly.
bool IsOverInterface(const glm::vec2& screenPoint) {
    return engine::ui::EventSystem::HasCurrent() &&
           engine::ui::EventSystem::Current().Raycast(screenPoint) != nullptr;
}

// Guards the index into the slot array: 0 and 10 pass, -1 and 11 do not.
bool InSlotRange(int fingerId) {
    return fingerId >= 0 && fingerId < InputManager::SLOT_COUNT;
}

// The finger is down and stays down this frame.
bool IsHeld(const engine::input::Input& input, int fingerId) {
    // A finger missing from the list gives false, so its slot is let go even if its Ended phase
    // was never seen.
    return std::any_of(input.Touches().begin(), input.Touches().end(),
                       [fingerId](const engine::input::Touch& touch) {
                           return touch.FingerId == fingerId && touch.Phase != TouchPhase::Ended &&
                                  touch.Phase != TouchPhase::Canceled;
                       });
}

}  // namespace

bool InputManager::inputIsDisabled = false;
float InputManager::inactiveTime = 0.0F;
std::array<InputManager::Slot, InputManager::SLOT_COUNT> InputManager::selected{};
engine::Ref<engine::GameObject> InputManager::eventSystem;
engine::Ref<InputManager> InputManager::instance;

PIM_REFLECT(InputManager, "Pim.Inputs.InputManager",
            .Field("TouchLayers", &InputManager::TouchLayers).Tooltip("layer mask"));

InputManager* InputManager::Instance() {
    if (instance.Get() == nullptr) {
        if (engine::GameObject* holder = engine::FindByName("InputManager")) {
            instance = holder->GetComponent<InputManager>();
        }
    }
    return instance.Get();
}

void InputManager::SetInputIsDisabled(bool disabled) {
    inputIsDisabled = disabled;
    // The object is remembered on the first call, so switching input back on can reach it even
    // when a deactivated event system is no longer the current one.
    if (eventSystem.Get() == nullptr && engine::ui::EventSystem::HasCurrent()) {
        eventSystem = &engine::ui::EventSystem::Current().GetGameObject();
    }
    if (engine::GameObject* object = eventSystem.Get()) {
        object->SetActive(!disabled);
    }
}

engine::GameObject* InputManager::Selected(int fingerId) {
    // The range test comes before the cast and the indexing; a slot whose object has been
    // destroyed gives null as well.
    return InSlotRange(fingerId) ? selected[static_cast<std::size_t>(fingerId)].Object.Get()
                                 : nullptr;
}

void InputManager::ResetState() {
    inputIsDisabled = false;
    inactiveTime = 0.0F;
    // Slots are emptied without a release call to their receivers, unlike in DeliverReleases.
    selected.fill(Slot{});
    eventSystem.Reset();
    instance.Reset();
}

void InputManager::TriggerInput(EventType type, int touchIndex, engine::GameObject& object,
                                const std::optional<engine::Ray>& ray) {
    // A receiver may destroy or disable the others (or itself): each is asked through its handle
    // and only while it is still enabled.
    std::vector<engine::Ref<InputReceiver>> receivers;
    for (InputReceiver* receiver : object.GetComponentsInParent<InputReceiver>()) {
        receivers.emplace_back(receiver);
    }
    // Stands in when the caller gave no ray, as Release does. Its direction is zero, so it points
    // nowhere.
    const engine::Ray through = ray.value_or(engine::Ray({0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F}));
    for (const engine::Ref<InputReceiver>& handle : receivers) {
        InputReceiver* receiver = handle.Get();
        if (receiver == nullptr || !receiver->IsActiveAndEnabled()) {
            continue;
        }
        switch (type) {
            case EventType::Select:
                receiver->Select(touchIndex, through);
                break;
            case EventType::Drag:
                receiver->Drag(touchIndex, through);
                break;
            case EventType::Release:
                receiver->Release(touchIndex);
                break;
        }
    }
}

void InputManager::Release(int slot) {
    Slot& held = selected[static_cast<std::size_t>(slot)];
    // The handle is copied and the slot emptied before any receiver runs, so a receiver that asks
    // Selected during its release already finds the slot free. If the object is gone, the slot is
    // still cleared and nobody is called.
    const engine::Ref<engine::GameObject> object = held.Object;
    held = Slot{};
    if (engine::GameObject* target = object.Get()) {
        TriggerInput(EventType::Release, slot, *target);
    }
}

void InputManager::DeliverReleases() {
    const engine::input::Input& input = engine::input::Input::Current();
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const Slot& held = selected[static_cast<std::size_t>(slot)];
        // The slot number doubles as the finger id. An empty slot falls through to the mouse
        // branch and yields false, which is why the condition below tests for Nobody as well.
        const bool stillHeld = held.HeldBy == Holder::Finger
                                   ? IsHeld(input, slot)
                                   : held.HeldBy == Holder::Mouse &&
                                         input.GetMouseButton(engine::input::MouseButton::Left);
        if (held.HeldBy != Holder::Nobody && !stillHeld) {
            Release(slot);
        }
    }
}

void InputManager::Grab(int slot, Holder holder, const engine::Ray& ray) {
    const std::optional<engine::physics3d::RaycastHit> hit =
        engine::physics3d::Physics::Raycast(ray, TOUCH_DISTANCE, TouchLayers);
    engine::physics3d::Collider* collider = hit ? hit->Collider.Get() : nullptr;
    // A miss leaves before the slot is touched, so whatever the other pointer holds there stays
    // held.
    if (collider == nullptr) {
        return;
    }
    engine::GameObject& object = collider->GetGameObject();
    // A slot still held by the other pointer (the mouse and finger 0 share slot 0) lets go first.
    if (selected[static_cast<std::size_t>(slot)].HeldBy != Holder::Nobody) {
        Release(slot);
    }
    // Filled before the select goes out, so receivers already find the object through Selected.
    selected[static_cast<std::size_t>(slot)] = Slot{&object, holder};
    TriggerInput(EventType::Select, slot, object, ray);
}

void InputManager::Update() {
    // A scene shown without an input service (a tool, a test of something else) has no fingers.
    if (Instance() != this || !engine::input::Input::HasCurrent()) {
        return;
    }
    // Comes before routing so that a slot freed in this frame can be grabbed again in the same
    // frame.
    DeliverReleases();
    if (inputIsDisabled) {
        return;
    }
    inactiveTime += static_cast<float>(engine::Engine::Current().Time().DeltaTime());
    if (engine::render::Camera::Main() == nullptr) {
        return;
    }
    const engine::input::Input& input = engine::input::Input::Current();
    // With 1 to 10 touches the fingers are routed, with none the mouse. With 11 or more neither
    // is, and InactiveTime keeps growing.
    if (input.TouchCount() > 0 && input.TouchCount() < SLOT_COUNT) {
        RouteTouches();
    } else if (input.TouchCount() == 0) {
        RouteMouse();
    }
}

void InputManager::RouteTouches() {
    const engine::input::Input& input = engine::input::Input::Current();
    // The dereference relies on Update having returned already when there is no main camera.
    const engine::render::Camera& camera = *engine::render::Camera::Main();
    // Reset before the interface test, so a finger on a button counts as activity; RouteMouse
    // resets only after its own test.
    inactiveTime = 0.0F;
    for (const engine::input::Touch& touch : input.Touches()) {
        if (IsOverInterface(touch.FingerId)) {
            // Ends the whole loop, not just this touch: if the second of three is over the
            // interface, the first has been served and the third is skipped. Releases are not
            // lost, as they went out earlier in Update.
            return;
        }
        if (!InSlotRange(touch.FingerId)) {
            continue;
        }
        const engine::Ray ray = camera.ScreenPointToRay(touch.Position);
        Slot& held = selected[static_cast<std::size_t>(touch.FingerId)];
        switch (touch.Phase) {
            case TouchPhase::Began:
                Grab(touch.FingerId, Holder::Finger, ray);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // Slot 0 may belong to the mouse, and finger 0 must not drag what the mouse
                // grabbed.
                if (held.HeldBy == Holder::Finger) {
                    if (engine::GameObject* object = held.Object.Get()) {
                        TriggerInput(EventType::Drag, touch.FingerId, *object, ray);
                    }
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                break;  // released before routing
        }
    }
}

void InputManager::RouteMouse() {
    const engine::input::Input& input = engine::input::Input::Current();
    if (!input.GetMouseButton(engine::input::MouseButton::Left)) {
        mouseWasPressed = false;
        return;
    }
    // Drags pause while the pointer is over the interface, but the slot stays held, so they resume
    // once it leaves with the button still down.
    if (IsOverInterface(input.MousePosition())) {
        return;
    }
    mouseWasPressed = true;
    inactiveTime = 0.0F;
    const engine::Ray ray = engine::render::Camera::Main()->ScreenPointToRay(input.MousePosition());
    // True only in the frame the button goes down. A press that began over the interface has
    // returned above in that frame, so sliding off later finds no mouse-held slot and drags
    // nothing.
    if (input.GetMouseButtonDown(engine::input::MouseButton::Left)) {
        Grab(0, Holder::Mouse, ray);
        return;
    }
    const Slot& held = selected[0];
    if (held.HeldBy == Holder::Mouse) {
        if (engine::GameObject* object = held.Object.Get()) {
            TriggerInput(EventType::Drag, 0, *object, ray);
        }
    }
}

}  // namespace Pim::Inputs
