#pragma once

// BallInput: a tap on a 3D ball pushes it away from the tapped point, once per press. Each
// physics step:
//   1. p = GetInputPixel(); no pointer: the press is over, stop;
//   2. a press that already pushed: stop;
//   3. a new press: cast a ray from the main camera through p against Ball only (up to 1000
//      units); on a hit, push the ball's rigid body along (body position - hit point),
//      normalised, with a continuous force of HitMagnitude newtons for this step.
//
// The body is the one Ball is part of (Collider::AttachedRigidbody). Without Ball or a main
// camera no press hits; a hit on a ball without a body pushes nothing and says so once.

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/physics3d/Collider.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace Pim {

class BallInput : public Utils::CustomComponent {
public:
    // The ball's collider (scene data), on a rigid body.
    engine::Ref<engine::physics3d::Collider> Ball;
    // Newtons (continuous force for one physics step).
    float HitMagnitude = 1.0F;

    bool IsPointerDown() const { return pointerDown; }

    PIM_REFLECTABLE(BallInput);

protected:
    void FixedUpdate() override;

private:
    bool pointerDown = false;
    bool warnedNoBody = false;
};

}  // namespace Pim
