#pragma once

// BallInput: a tap on a 3D ball pushes it away from the tapped point, once per press. Each
// physics step:
//   1. p = GetInputPixel(); no pointer: the press is over, stop;
//   2. a press that already pushed: stop;
//   3. a new press: cast a ray from the main camera through p against Ball only (up to 1000
//      units); on a hit, push the ball along (ball position - hit point), normalised, with a
//      force of HitMagnitude for this step.
//
// The ball's position is its collider's object's. The engine's 3D world has colliders but no
// rigid bodies yet, so the push goes to Push, which the scene's code sets; without it a hit
// pushes nothing. Without Ball or a main camera no press hits.

#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/physics3d/Collider.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace Pim {

class BallInput : public Utils::CustomComponent {
public:
    // The ball's collider (scene data).
    engine::Ref<engine::physics3d::Collider> Ball;
    // Newtons (continuous force for one physics step).
    float HitMagnitude = 1.0F;

    // Adds a continuous force (world space) to the ball's body for this step.
    std::function<void(const glm::vec3& force)> Push;

    bool IsPointerDown() const { return pointerDown; }

    PIM_REFLECTABLE(BallInput);

protected:
    void FixedUpdate() override;

private:
    bool pointerDown = false;
};

}  // namespace Pim
