/*
 * Turns a drag begun on the character into a steering vector of length 0 to 1. Update follows the
 * press and stores the vector in currentRaw, which GetRaw hands out.
 */
#include "game/input/DragCharacter.h"

#include <glm/geometric.hpp>

#include "engine/render/Camera.h"
#include "game/framework/NumericExtensions.h"

namespace Pim::Inputs {

glm::vec2 DragCharacter::GetRaw() {
    return InputEnabled ? currentRaw : glm::vec2(0.0F, 0.0F);
}

void DragCharacter::OnEnable() {
    // With the press forgotten, a finger already down on enabling counts as a new press and may
    // start a drag where it is.
    pointerDown = false;
    isDragging = false;
    startPoint = {0.0F, 0.0F};
    currentRaw = {0.0F, 0.0F};
}

bool DragCharacter::PressIsOnCharacter(const glm::vec2& pixel) const {
    const engine::physics3d::Collider* character = Character.Get();
    const engine::render::Camera* camera = engine::render::Camera::Main();
    if (character == nullptr || camera == nullptr) {
        return false;
    }
    return character->Raycast(camera->ScreenPointToRay(pixel), 100.0F).has_value();
}

void DragCharacter::Update() {
    const glm::vec2 p = GetInputPixel();
    const bool real = Utils::NumericExtensions::IsReal(p);
    if (pointerDown) {
        if (!real) {
            pointerDown = false;
            isDragging = false;
        }
    } else if (real) {
        pointerDown = true;
        isDragging = PressIsOnCharacter(p);
        if (isDragging) {
            startPoint = p;
        }
    } else {
        isDragging = false;
    }

    if (!isDragging) {
        currentRaw = {0.0F, 0.0F};
        return;
    }
    // Here p is real, since losing the pointer cleared isDragging above. With Radius 50, a drag of
    // (60, 80) has length 100, is scaled by 0.5 to (30, 40) and gives (0.6, 0.8); a drag of (15,
    // 20) gives (0.3, 0.4).
    glm::vec2 v = p - startPoint;
    const float length = glm::length(v);
    if (length > Radius) {
        v *= Radius / length;
    }
    currentRaw = v / Radius;
}

PIM_REFLECT(DragCharacter, "Pim.Inputs.DragCharacter",
            .Base<PlayerInput>()
                .Field("Radius", &DragCharacter::Radius)
                .Field("Character", &DragCharacter::Character));

}  // namespace Pim::Inputs
