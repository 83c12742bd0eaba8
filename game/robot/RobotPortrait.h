#pragma once

// RobotPortrait: a picture of a profile's buddy robot in a UI image, for the profile's tile.
// ShowUser(id) builds the robot from that profile's buddy slots (parts and colours) on a small
// stage of its own far below the room, with a camera that draws only the stage's layer into a
// picture, and shows the picture in Image ("camera:<picture>"); the picture's background is
// clear, so the tile's own colour shows around the robot. Without a picture the image is
// see-through. A profile whose robot has no parts shows nothing of a robot.
//
// The stage exists while the component is enabled on an active object: switching it off takes
// the stage away (no camera draws for a tile nobody sees), switching it on builds it again.
// An unknown profile id or a missing Image is a warning, and nothing is shown.

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class RobotPortrait : public Utils::CustomComponent {
public:
    // Where the picture shows.
    engine::Ref<engine::ui::Image> Image;
    // The empty robot model the portrait is built in.
    std::string ModelPrefab = "RobotModel";
    // The layer of the stage, which only the portrait's camera draws.
    int Layer = 29;
    // Pixels.
    glm::vec2 PictureSize{220.0F, 200.0F};

    void ShowUser(std::string userId);
    const std::string& ShownUser() const { return userId; }
    // The stage's root while it stands; null otherwise.
    engine::GameObject* Stage() const { return stage.Get(); }

    static void Reflect(engine::TypeBuilder<RobotPortrait>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Build();
    void TearDown();

    std::string userId;
    engine::Ref<engine::GameObject> stage;
    int stageNumber = -1;
};

}  // namespace Pim
