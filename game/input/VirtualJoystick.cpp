/*
 * Turns the pointer or the arrow keys into a stick vector and places the stick's two pieces to
 * match. PointerDown chooses where the base goes and records startPoint; Update then reads the
 * pointer anew each frame, moves the knob and writes currentRaw, which GetRaw hands to the base
 * class's smoothing. The pointerDown flag links the two: PointerDown sets it and Update clears it
 * once the pointer has no position. Both take their points from TouchAreaPoint, so the points
 * share one space and can be subtracted.
 */
#include "game/input/VirtualJoystick.h"

#include <limits>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/framework/NumericExtensions.h"
#include "game/framework/RectExtensions.h"

namespace Pim::Inputs {

namespace {

// The values must follow the field order of ArrowKeys: Right, Left, Up, Down.
ArrowKeys HeldArrows() {
    const engine::input::Input& input = engine::input::Input::Current();
    using engine::input::KeyCode;
    return {input.GetKey(KeyCode::Right), input.GetKey(KeyCode::Left), input.GetKey(KeyCode::Up),
            input.GetKey(KeyCode::Down)};
}

}  // namespace

bool VirtualJoystick::ArrowKeyDown() {
    return HeldArrows().Any();
}

glm::vec2 VirtualJoystick::TouchAreaPoint() const {
    constexpr float NO_VALUE = std::numeric_limits<float>::quiet_NaN();
    const engine::Transform* area = Boundary ? Boundary->GetTransform().Parent() : nullptr;
    // Without a base or a touch area the answer is NaN, which callers treat just like having no
    // pointer.
    if (area == nullptr) {
        return {NO_VALUE, NO_VALUE};
    }
    if (auto* rect = Boundary->ParentRect()) {
        rect->Sync();
    }
    return Utils::RectExtensions::GetInputPoint(*area, GetInputPixel());
}

void VirtualJoystick::ShowBase(bool show) {
    // Update calls this every frame; the comparison limits SetActive to real changes.
    if (Boundary && Boundary->GetGameObject().ActiveSelf() != show) {
        Boundary->GetGameObject().SetActive(show);
    }
}

void VirtualJoystick::OnEnable() {
    pointerDown = false;
    startPoint = {0.0F, 0.0F};
    currentRaw = {0.0F, 0.0F};
    ShowBase(false);
    if (Boundary) {
        Boundary->SetAnchorsAndPivot({1.0F, 0.0F});
        Boundary->AnchoredPosition = LowerRightMargin;
    }
    // Replaces any earlier queue, which drops the old votes and lets a changed
    // SideSwitchTouchCounter take effect.
    lastTouches.emplace(SideSwitchTouchCounter);
}

void VirtualJoystick::PointerDown() {
    const glm::vec2 p = TouchAreaPoint();
    startPoint = p;
    if (!Utils::NumericExtensions::IsReal(p)) {
        pointerDown = false;
        return;
    }
    pointerDown = true;
    // Covers a press that arrives before OnEnable has made the queue.
    if (!lastTouches) {
        lastTouches.emplace(SideSwitchTouchCounter);
    }
    lastTouches->Enqueue(SideOf(p));
    // The first press after enabling decides alone, since its side is then the only vote.
    JoyUIPosition = lastTouches->MostCommon();
    if (!Boundary) {
        return;
    }
    switch (JoyUIPosition) {
        case JoystickPosition::LowerLeft:
            Boundary->SetAnchorsAndPivot({0.0F, 0.0F});
            Boundary->AnchoredPosition = LowerLeftMargin;
            break;
        case JoystickPosition::LowerRight:
            Boundary->SetAnchorsAndPivot({1.0F, 0.0F});
            Boundary->AnchoredPosition = LowerRightMargin;
            break;
        case JoystickPosition::Touch:
            Boundary->SetAnchorsAndPivot(center);
            Boundary->GetTransform().SetLocalPosition({p.x, p.y, 0.0F});
            break;
    }
}

void VirtualJoystick::Update() {
    const ArrowKeys keys = HeldArrows();
    isArrowKeyDown = keys.Any();
    // GetRaw has no InputEnabled test of its own; clearing currentRaw here is what makes it read
    // (0, 0) while input is disabled.
    if (!InputEnabled || !(pointerDown || isArrowKeyDown)) {
        ShowBase(false);
        currentRaw = {0.0F, 0.0F};
        return;
    }
    ShowBase(true);
    glm::vec2 p = TouchAreaPoint();
    // A held arrow key needs no pointer, so a missing one ends the press only when no arrow key is
    // down.
    if (!Utils::NumericExtensions::IsReal(p) && !isArrowKeyDown) {
        pointerDown = false;
        return;
    }
    if (isArrowKeyDown) {
        startPoint = {0.0F, 0.0F};
        p = {0.0F, 0.0F};
    }
    const glm::vec2 v = KnobOffset(p, startPoint, Radius, keys);
    if (Joystick && Boundary) {
        // In the corner placements the base's pivot is a corner, not its middle, so the centre of
        // its rectangle is added to the offset.
        const glm::vec2 middle = Boundary->Rect().Center();
        Joystick->GetTransform().SetLocalPosition({middle.x + v.x, middle.y + v.y, 0.0F});
    }
    // At Radius 100 a drag of (120, 160) is 200 long, is clamped to (60, 80) and gives (0.6, 0.8),
    // so the vector's length stays within 1. A Radius of 0 would divide by zero.
    currentRaw = v / Radius;
}

PIM_REFLECT(VirtualJoystick, "Pim.Inputs.VirtualJoystick",
            .Base<PlayerInput>()
                .Field("JoyUIPosition", &VirtualJoystick::JoyUIPosition)
                .Field("LowerLeftMargin", &VirtualJoystick::LowerLeftMargin)
                .Field("LowerRightMargin", &VirtualJoystick::LowerRightMargin)
                .Field("SideSwitchTouchCounter", &VirtualJoystick::SideSwitchTouchCounter)
                .Field("Joystick", &VirtualJoystick::Joystick)
                .Field("Boundary", &VirtualJoystick::Boundary)
                .Field("Radius", &VirtualJoystick::Radius)
                .Method("PointerDown", &VirtualJoystick::PointerDown)
                .Method("PointerUp", &VirtualJoystick::PointerUp));

}  // namespace Pim::Inputs
