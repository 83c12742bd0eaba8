#pragma once

// LevelMap: a small map of the level in a corner, drawn by MapCamera into a picture (its
// TargetTexture, shown by Display as "camera:<name>"), with a marker for the player's robot.
// Each frame while there is a current player, v is the robot's position in MapCamera's viewport
// (0..1 on each axis, from the lower-left corner):
//   - Max: MapContainer gets MaxSize, Display shows the whole picture, and the marker's anchors
//     are v, so it stands where the robot is on the map;
//   - Min: MapContainer gets MinSize, Display shows a window of the picture of the size it has,
//     centred on v, and the marker stands in the middle: the map moves under it.
// ToggleState switches between the two (Min at first). A missing part is skipped.

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace engine {
namespace render {
class Camera;
}
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace Pim {

class LevelMap : public Utils::CustomComponent {
public:
    enum class State { Min = 0, Max = 1 };

    engine::Ref<engine::render::Camera> MapCamera;
    engine::Ref<engine::ui::RectTransform> MapContainer;
    engine::Ref<engine::ui::Image> Display;
    engine::Ref<engine::ui::RectTransform> PlayerIndicator;
    // Canvas units.
    glm::vec2 MinSize{100.0F, 100.0F};
    glm::vec2 MaxSize{300.0F, 300.0F};

    void ToggleState();
    State CurrentState() const { return currentState; }

    PIM_REFLECTABLE(LevelMap);

protected:
    void Update() override;

private:
    State currentState = State::Min;
};

}  // namespace Pim
