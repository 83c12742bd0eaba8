#pragma once

// InputManager: the touch router. Each frame it casts the main camera's ray through every finger
// that goes down, remembers the object each finger grabbed (Selected, by finger id 0..10; the
// mouse uses slot 0) and delivers select, drag and release to the InputReceivers of that object
// and its parents (InputReceiver.h). One per scene, on the object named "InputManager"; only
// the one Instance() names routes.
//
// Each frame (Update):
//   1. Releases: every grabbed slot whose finger is no longer held (it ended or was cancelled
//      this frame, or is gone from the input service altogether) and slot 0 of a mouse whose
//      button is up get their release and are cleared. This runs whatever else holds routing
//      back this frame: input disabled, a finger over the interface, no main camera, too many
//      fingers. A receiver that was given a select always gets its release, so a character
//      lifted by a finger can be lifted again.
//   2. With input disabled, nothing more. Otherwise InactiveTime grows by the frame's time, and
//      without a main camera nothing more.
//   3. Touches, when 1 to 10 are down: InactiveTime = 0; in index order, a touch over the
//      interface stops selects and drags for the rest of the frame; a touch that began casts the
//      ray up to 100 units against TouchLayers and grabs the object it hits (select); a touch
//      that moved or stood still drags what its finger holds. Finger ids 11 and up are ignored.
//   4. Else the mouse: while its left button is held and the pointer is not over the interface,
//      InactiveTime = 0; the frame it went down it grabs like a touch in slot 0, later frames
//      drag slot 0.
// A finger that goes down on nothing grabs nothing, even if it slides onto an object later.
//
// Switching input off (SetInputIsDisabled(true)) deactivates the interface event system's
// object, so buttons stop answering too; switching it on activates it again.

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Ray.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class GameObject;
}

namespace Pim::Inputs {

class InputManager : public engine::Component {
public:
    enum class EventType { Select = 0, Drag = 1, Release = 2 };

    static constexpr int SLOT_COUNT = 11;
    // How far a touch reaches into the scene, world units.
    static constexpr float TOUCH_DISTANCE = 100.0F;

    // Which objects a touch can grab.
    std::uint32_t TouchLayers = 0xFFFFFFFFU;

    // The router: the component on the object named "InputManager", found on first use and
    // again once that one is gone. Null when there is none.
    static InputManager* Instance();

    static bool InputIsDisabled() { return inputIsDisabled; }
    static void SetInputIsDisabled(bool disabled);
    // Seconds since the last touch or mouse press, counted while input is on.
    static float InactiveTime() { return inactiveTime; }
    static void SetInactiveTime(float seconds) { inactiveTime = seconds; }
    // The object finger `fingerId` holds; null for an empty slot or an id without one.
    static engine::GameObject* Selected(int fingerId);

    // One call to every enabled InputReceiver on `object` and its parents, nearest first. A
    // release takes no ray; without one, an empty ray is passed.
    static void TriggerInput(EventType type, int touchIndex, engine::GameObject& object,
                             const std::optional<engine::Ray>& ray = std::nullopt);

    // Forgets the grabbed slots, the flags and the instance (tests start from it).
    static void ResetState();

    PIM_REFLECTABLE(InputManager);

protected:
    void Update() override;

private:
    enum class Holder { Nobody, Finger, Mouse };
    struct Slot {
        engine::Ref<engine::GameObject> Object;
        Holder HeldBy = Holder::Nobody;
    };

    static void DeliverReleases();
    static void Release(int slot);
    void RouteTouches();
    void RouteMouse();
    void Grab(int slot, Holder holder, const engine::Ray& ray);

    bool mouseWasPressed = false;

    // Process-wide: a grabbed slot outlives a scene change until its release arrives.
    static bool inputIsDisabled;
    static float inactiveTime;
    static std::array<Slot, SLOT_COUNT> selected;
    static engine::Ref<engine::GameObject> eventSystem;
    static engine::Ref<InputManager> instance;
};

}  // namespace Pim::Inputs
