#pragma once

// DragCharacter: drag away from the character itself to steer. A press that starts on the
// character becomes a drag; the vector is the drag from where it started, full at Radius pixels.
// A press that starts elsewhere never becomes a drag, even if the finger slides onto the
// character; it takes a new press. Each frame:
//   1. p = GetInputPixel(). While a press is down it stays down as long as p is real; when p
//      is not, the press and the drag end. A new press (p real, none down) casts a ray from the
//      main camera through p against Character alone: a hit within 100 units starts a drag at p.
//   2. dragging: raw = ((p - start) clamped to length Radius) / Radius; else (0, 0).
//
// Without Character or a main camera, no press becomes a drag.

#include "engine/core/Ref.h"
#include "engine/physics3d/Collider.h"
#include "game/input/PlayerInput.h"

namespace Pim::Inputs {

class DragCharacter : public PlayerInput {
public:
    // Drag distance in screen pixels that gives full deflection; must be positive.
    float Radius = 50.0F;

    // The collider a drag must start on (scene data).
    engine::Ref<engine::physics3d::Collider> Character;

    // The drag's vector, or (0, 0) while input is disabled.
    glm::vec2 GetRaw() override;

    bool IsDragging() const { return isDragging; }

    PIM_REFLECTABLE(DragCharacter);

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool PressIsOnCharacter(const glm::vec2& pixel) const;

    bool pointerDown = false;
    bool isDragging = false;
    glm::vec2 startPoint{0.0F, 0.0F};
    glm::vec2 currentRaw{0.0F, 0.0F};
};

}  // namespace Pim::Inputs
