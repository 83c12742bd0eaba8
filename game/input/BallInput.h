#pragma once

// BallInput: a tap on a 3D ball pushes it away from the tapped point, once per press. Each
// physics step:
//   1. p = GetInputPixel(); no pointer: the press is over, stop;
//   2. a press that already pushed: stop;
//   3. a new press: cast a ray from the main camera through p against the ball only (up to
//      1000 units); on a hit, push the ball's body along (body position - hit point), normalised,
//      with a force of HitMagnitude for this step.
//
// The engine has no 3D physics yet, so the ray and the push are the scene code's: CastAtBall
// answers the ray and Push applies the force. Without CastAtBall no press hits.

#include <functional>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace Pim {

class BallInput : public Utils::CustomComponent {
public:
    struct BallHit {
        // Where the ray met the ball, world space.
        glm::vec3 Point{0.0F};
        // The position of the ball's rigid body, world space.
        glm::vec3 BodyPosition{0.0F};
    };

    // Newtons (continuous force for one physics step).
    float HitMagnitude = 1.0F;

    // The ray from the main camera through a screen pixel against the ball, or nothing.
    std::function<std::optional<BallHit>(const glm::vec2& pixel)> CastAtBall;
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
