#include "game/input/BallInput.h"

#include <glm/geometric.hpp>

#include "game/framework/NumericExtensions.h"
#include "game/input/PlayerInput.h"

namespace Pim {

void BallInput::FixedUpdate() {
    const glm::vec2 p = Inputs::PlayerInput::GetInputPixel();
    if (!Utils::NumericExtensions::IsReal(p)) {
        pointerDown = false;
        return;
    }
    if (pointerDown) {
        return;
    }
    pointerDown = true;
    if (!CastAtBall) {
        return;
    }
    const std::optional<BallHit> hit = CastAtBall(p);
    if (!hit) {
        return;
    }
    const glm::vec3 away = hit->BodyPosition - hit->Point;
    const float length = glm::length(away);
    // A hit exactly at the body's centre has no direction to push along.
    if (length <= 0.0F || !Push) {
        return;
    }
    Push(HitMagnitude * (away / length));
}

PIM_REFLECT(BallInput, "Pim.BallInput",
            .Base<Utils::CustomComponent>().Field("HitMagnitude", &BallInput::HitMagnitude));

}  // namespace Pim
