#pragma once

// VirtualJoystick: an on-screen stick, shown in a lower corner of its touch area while the child
// touches it, with the arrow keys as a fallback. The stick base (Boundary) is a child of the
// touch area; the scene binds the touch area's pointer-down to PointerDown.
//
// PointerDown: p = the pointer in the touch area's local units; not real: no press. Otherwise the
// press starts at p, the side of p (JoystickVector.h) joins the vote of the last
// SideSwitchTouchCounter presses, and the winning side places the base: lower-left (anchors and
// pivot (0, 0), at LowerLeftMargin), lower-right ((1, 0), at LowerRightMargin) or at p (Touch).
// With the default of 5, the stick moves corners after three of the last five presses were on
// the other half.
//
// Each frame, while input is enabled and a press or an arrow key is down: the base is shown and
// the knob sits at the base's centre + KnobOffset (JoystickVector.h); the raw vector is that
// offset / Radius. A pointer that has gone (or lies off the touch area's plane) ends the press,
// keeping the last vector for that frame. Otherwise the base is hidden and the vector is (0, 0).
// Enabling resets the press, hides the base, puts it lower-right and starts the vote afresh.

#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/input/FixedSizedQueue.h"
#include "game/input/JoystickVector.h"
#include "game/input/PlayerInput.h"

namespace Pim::Inputs {

class VirtualJoystick : public PlayerInput {
public:
    using JoystickPosition = Inputs::JoystickPosition;
    template <class T>
    using FixedSizedQueue = Inputs::FixedSizedQueue<T>;

    static constexpr glm::vec2 center{0.5F, 0.5F};

    // Rewritten at every pointer-down.
    JoystickPosition JoyUIPosition = JoystickPosition::LowerRight;
    glm::vec2 LowerLeftMargin{0.0F, 0.0F};
    glm::vec2 LowerRightMargin{0.0F, 0.0F};
    int SideSwitchTouchCounter = 5;
    // The knob.
    engine::Ref<engine::ui::RectTransform> Joystick;
    // The stick base; its parent is the touch area.
    engine::Ref<engine::ui::RectTransform> Boundary;
    // Largest knob travel in the touch area's local units; must be positive.
    float Radius = 100.0F;

    // The stick's vector (already (0, 0) while input is disabled).
    glm::vec2 GetRaw() override { return currentRaw; }

    void PointerDown();
    // Release is found by the per-frame update.
    void PointerUp() {}
    // Any of the four arrow keys held.
    static bool ArrowKeyDown();

    bool IsPointerDown() const { return pointerDown; }

    PIM_REFLECTABLE(VirtualJoystick);

protected:
    void OnEnable() override;
    void Update() override;

private:
    glm::vec2 TouchAreaPoint() const;
    void ShowBase(bool show);

    bool pointerDown = false;
    glm::vec2 startPoint{0.0F, 0.0F};
    glm::vec2 currentRaw{0.0F, 0.0F};
    std::optional<FixedSizedQueue<JoystickPosition>> lastTouches;
    bool isArrowKeyDown = false;
};

}  // namespace Pim::Inputs
