#pragma once

// Doors open and close through their object's animation controller. Both start closed.
// SetDoorOpen(open) does nothing when the door already is so; otherwise it sets the trigger
// "open" or "close" and remembers the state. A SwingDoor also sets the bool "openRight" to
// OpensToTheRight (when enabled, and on each change) and resets the opposite trigger first, so a
// quick open-close never leaves a stale request behind. OpenDoor, CloseDoor and ToggleDoorOpen
// are there for scene events. A door without an animation controller is reported once and still
// keeps its state.

#include "engine/core/Ref.h"
#include "game/framework/CustomComponent.h"

namespace engine {
class Animator;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Pim {

class DoorBase : public Utils::CustomComponent {
public:
    void SetDoorOpen(bool open);
    void OpenDoor() { SetDoorOpen(true); }
    void CloseDoor() { SetDoorOpen(false); }
    void ToggleDoorOpen() { SetDoorOpen(!isOpened); }
    bool IsOpened() const { return isOpened; }

    static void Reflect(engine::TypeBuilder<DoorBase>& type);

protected:
    void OnEnable() override;
    engine::Animator* Controller();
    // Sets the controller's parameters for a change to `open`.
    virtual void Request(engine::Animator& animator, bool open) {
        static_cast<void>(animator);
        static_cast<void>(open);
    }

private:
    engine::Ref<engine::Animator> animator;
    bool isOpened = false;
    bool reportedNoAnimator = false;
};

class SwingDoor : public DoorBase {
public:
    bool OpensToTheRight = true;

    static void Reflect(engine::TypeBuilder<SwingDoor>& type);

protected:
    void OnEnable() override;
    void Request(engine::Animator& animator, bool open) override;
};

class VerticalDoor : public DoorBase {
public:
    static void Reflect(engine::TypeBuilder<VerticalDoor>& type);

protected:
    void Request(engine::Animator& animator, bool open) override;
};

}  // namespace Pim
