/*
 * Projects the player's robot through the map camera and lays out the container, picture and
 * marker from that one point. ToggleState only flips the state; the next Update that has a player
 * and a camera applies it.
 */
#include "game/hud/LevelMap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerController.h"

namespace Pim {

void LevelMap::ToggleState() {
    currentState = currentState == State::Min ? State::Max : State::Min;
}

void LevelMap::Update() {
    const PlayerController* player = PlayerController::CurrentPlayer();
    const engine::render::Camera* camera = MapCamera.Get();
    if (player == nullptr || camera == nullptr) {
        return;
    }
    // The conversion to vec2 drops the depth; only the place in the picture matters here.
    const glm::vec2 v(camera->WorldToViewportPoint(player->GetTransform().Position()));
    const bool max = currentState == State::Max;
    if (engine::ui::RectTransform* container = MapContainer.Get()) {
        container->SizeDelta = max ? MaxSize : MinSize;
    }
    if (engine::ui::Image* display = Display.Get()) {
        if (max) {
            display->UvRect = {0.0F, 0.0F, 1.0F, 1.0F};
        } else {
            const glm::vec2 size(display->UvRect.z, display->UvRect.w);
            // The rectangle starts at its lower-left corner, so half the size is taken off to
            // centre it: v (0.6, 0.5) with a size of 0.2 by 0.2 starts at (0.5, 0.4).
            display->UvRect = {v.x - size.x / 2.0F, v.y - size.y / 2.0F, size.x, size.y};
        }
    }
    if (engine::ui::RectTransform* marker = PlayerIndicator.Get()) {
        // Equal minimum and maximum anchors pin the marker to a point, so it does not stretch with
        // the container.
        const glm::vec2 anchor = max ? v : glm::vec2(0.5F);
        marker->AnchorMin = anchor;
        marker->AnchorMax = anchor;
    }
}

void LevelMap::Reflect(engine::TypeBuilder<LevelMap>& type) {
    type.Name("Pim.LevelMap")
        .Base<Utils::CustomComponent>()
        .Field("MapCamera", &LevelMap::MapCamera)
        .Field("MapContainer", &LevelMap::MapContainer)
        .Field("Display", &LevelMap::Display)
        .Field("PlayerIndicator", &LevelMap::PlayerIndicator)
        .Field("MinSize", &LevelMap::MinSize)
        .Field("MaxSize", &LevelMap::MaxSize)
        .Method("ToggleState", &LevelMap::ToggleState);
}

}  // namespace Pim
