/*
 * Turns requests to open or close into animator parameters and keeps the door's logical state
 * apart from the animation. SetDoorOpen drops requests that change nothing and hands the others to
 * the virtual Request, where a derived door sets its own parameters. OnEnable has to find the
 * animator before a request can reach it.
 */
#include "game/mechanics/Doors.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

void DoorBase::OnEnable() {
    if (auto* found = GetComponent<engine::Animator>()) {
        animator = engine::Ref<engine::Animator>(*found);
    }
}

engine::Animator* DoorBase::Controller() {
    engine::Animator* found = animator.Get();
    if (found == nullptr && !reportedNoAnimator) {
        reportedNoAnimator = true;
        Warning("No animation controller to open the door with");
    }
    return found;
}

void DoorBase::SetDoorOpen(const bool open) {
    if (isOpened == open) {
        return;
    }
    if (engine::Animator* found = Controller()) {
        Request(*found, open);
    }
    isOpened = open;
}

void SwingDoor::OnEnable() {
    // The base goes first because it fills the reference Controller reads; otherwise the first
    // enable would report a missing animator.
    DoorBase::OnEnable();
    if (engine::Animator* found = Controller()) {
        found->SetBool("openRight", OpensToTheRight);
    }
}

void SwingDoor::Request(engine::Animator& controller, const bool open) {
    // Written again here because OpensToTheRight is public and may have changed since the door was
    // enabled.
    controller.SetBool("openRight", OpensToTheRight);
    controller.ResetTrigger(open ? "close" : "open");
    controller.SetTrigger(open ? "open" : "close");
}

void VerticalDoor::Request(engine::Animator& controller, const bool open) {
    controller.SetTrigger(open ? "open" : "close");
}

PIM_REFLECT(DoorBase, "Pim.DoorBase",
            .Base<Utils::CustomComponent>()
                .Method("SetDoorOpen", &DoorBase::SetDoorOpen)
                .Method("OpenDoor", &DoorBase::OpenDoor)
                .Method("CloseDoor", &DoorBase::CloseDoor)
                .Method("ToggleDoorOpen", &DoorBase::ToggleDoorOpen));

PIM_REFLECT(SwingDoor, "Pim.SwingDoor",
            .Base<DoorBase>().Field("OpensToTheRight", &SwingDoor::OpensToTheRight));

PIM_REFLECT(VerticalDoor, "Pim.VerticalDoor", .Base<DoorBase>());

}  // namespace Pim
