/*
 * Finds the canvas at or above a component and gives it the current character camera's object to
 * draw with.
 */
#include "game/hud/HudCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/camera/CharacterCamera.h"

namespace Pim::Hud {

void ShowWithCharacterCamera(const engine::Component& component) {
    // The search also counts inactive objects, so a canvas not yet switched on is found.
    auto* canvas = component.GetGameObject().GetComponentInParent<engine::ui::Canvas>(
        engine::IncludeInactive::Yes);
    const engine::render::Camera* camera = CharacterCamera::CurrentCamera();
    if (canvas != nullptr && camera != nullptr) {
        canvas->WorldCamera = engine::Ref<engine::GameObject>(camera->GetGameObject());
    }
}

}  // namespace Pim::Hud
