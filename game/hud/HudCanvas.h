#pragma once

// The canvas a HUD component sits on (its own object's or the nearest above it) is drawn by the
// level's character camera: ShowWithCharacterCamera makes that camera the canvas's WorldCamera.
// Without a canvas or a current character camera nothing changes.

namespace engine {
class Component;
}

namespace Pim::Hud {

void ShowWithCharacterCamera(const engine::Component& component);

}  // namespace Pim::Hud
