#include "game/input/BallInput.h"

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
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
    const engine::physics3d::Collider* ball = Ball.Get();
    const engine::render::Camera* camera = engine::render::Camera::Main();
    if (ball == nullptr || camera == nullptr) {
        return;
    }
    const std::optional<engine::physics3d::RaycastHit> hit =
        ball->Raycast(camera->ScreenPointToRay(p), 1000.0F);
    if (!hit) {
        return;
    }
    const glm::vec3 away = ball->GetTransform().Position() - hit->Point;
    const float length = glm::length(away);
    // A hit exactly at the body's centre has no direction to push along.
    if (length <= 0.0F || !Push) {
        return;
    }
    Push(HitMagnitude * (away / length));
}

PIM_REFLECT(BallInput, "Pim.BallInput",
            .Base<Utils::CustomComponent>()
                .Field("Ball", &BallInput::Ball)
                .Field("HitMagnitude", &BallInput::HitMagnitude));

}  // namespace Pim
