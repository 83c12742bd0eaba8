/*
 * Gives the ball one push per press, decided in the physics step. The pointerDown flag carries the
 * press from step to step, and warnedNoBody limits the warning to one per component.
 */
#include "game/input/BallInput.h"

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/physics3d/Rigidbody.h"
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
    // Set before the checks below, so a press that misses, or finds no ball or camera, is used up
    // too and cannot push by sliding onto the ball later.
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
    engine::physics3d::Rigidbody* body = ball->AttachedRigidbody();
    if (body == nullptr) {
        if (!warnedNoBody) {
            warnedNoBody = true;
            Warning("The ball has no rigid body to push");
        }
        return;
    }
    // A body at (0, 0, 0) hit at (0, 0, -0.5) gives away (0, 0, 0.5) and length 0.5; dividing
    // makes it (0, 0, 1), so the force does not depend on the ball's size.
    const glm::vec3 away = body->Position() - hit->Point;
    const float length = glm::length(away);
    // A hit exactly at the body's centre has no direction to push along.
    if (length <= 0.0F) {
        return;
    }
    body->AddForce(HitMagnitude * (away / length), engine::physics3d::ForceMode::Force);
}

PIM_REFLECT(BallInput, "Pim.BallInput",
            .Base<Utils::CustomComponent>()
                .Field("Ball", &BallInput::Ball)
                .Field("HitMagnitude", &BallInput::HitMagnitude));

}  // namespace Pim
