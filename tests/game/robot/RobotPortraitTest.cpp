// A profile's robot as its tile shows it: built on a stage of its own from the buddy slots, drawn
// by a camera that sees only the stage into the picture the tile's image names, and taken down
// while the tile is switched off.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "game/robot/RobotModel.h"
#include "game/robot/RobotPart.h"
#include "game/robot/RobotPortrait.h"
#include "game/users/UserData.h"
#include "tests/game/robot/RobotFixture.h"

namespace Pim::Robots::testing {
namespace {

using PartType = RobotPart::PartType;

class Portraits : public RobotFixture {
protected:
    // The tile's scene text names engine.ui.Image, so the UI types are registered here, before a
    // test loads it.
    Portraits() { engine::ui::RegisterUiTypes(engine::TypeRegistry::Instance()); }

    // The image starts as white with zero alpha (#FFFFFF00), so a later opaque tint can only come
    // from the portrait. The tile is the scene's single root, hence at(0).
    RobotPortrait& Tile() {
        const auto roots = LoadScene(R"({"objects": [{"name": "Tile", "components": [
            {"type": "engine.ui.Image", "Color": "#FFFFFF00", "RaycastTarget": false},
            {"type": "Pim.RobotPortrait", "Image": {"ref": "Tile:engine.ui.Image"},
             "PictureSize": [220, 200]}]}]})");
        return *roots.at(0)->GetComponent<RobotPortrait>();
    }
};

TEST_F(Portraits, TheTileShowsTheProfilesRobotFromItsOwnCamera) {
    Users::User& child = Users::UserData::CreateUser();
    child.BuddyHead = "mekko_robot1_head";
    child.BuddyBody = "mekko_robot2_body";
    child.BuddyLegs = "mekko_robot1_legs";
    child.BuddyHeadColor = engine::Color::Red();
    // The new current profile has empty buddy slots, so a portrait that read the current user
    // instead of the given id would fail the IsComplete check below.
    Users::UserData::CreateCurrentUser();  // someone else is playing
    RobotPortrait& portrait = Tile();
    auto* image = portrait.GetComponent<engine::ui::Image>();

    portrait.ShowUser(child.Id);
    engine::GameObject* stage = portrait.Stage();
    ASSERT_NE(stage, nullptr);
    auto* model = stage->GetComponentInChildren<RobotModel>();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->IsComplete());
    EXPECT_EQ(model->GetPart(PartType::Body)->PartId(), "mekko_robot2_body");
    EXPECT_EQ(model->GetPart(PartType::Head)->Color, engine::Color::Red());
    auto* camera = stage->GetComponentInChildren<engine::render::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->CullingMask, 1U << 29U) << "it draws the stage alone";
    // Bit 29 is the one bit set in the mask, so a part left on another layer would be missing from
    // the picture.
    EXPECT_EQ(model->GetPart(PartType::Head)->GetGameObject().Layer(), 29);
    EXPECT_EQ(camera->BackgroundColor.A, 0.0F) << "the tile's colour shows around the robot";
    // The image finds the picture by name: "camera:" followed by the camera's own target texture.
    EXPECT_EQ(image->SpritePath, "camera:" + camera->TargetTexture);
    EXPECT_EQ(image->Tint, engine::Color::White());
    const glm::vec3 eye = camera->GetTransform().Position();
    EXPECT_LT(eye.y, -1000.0F) << "far below the room";
    EXPECT_NE(engine::render::Camera::Main(), camera) << "never the main camera";

    // Switched off with its tile: the stage goes; on again: built anew.
    portrait.GetGameObject().SetActive(false);
    // The old stage goes by the end of this step, and model and camera went with it, so the checks
    // below ask Stage() again. The image belongs to the tile and stays usable.
    Step();
    EXPECT_EQ(portrait.Stage(), nullptr);
    EXPECT_EQ(image->Tint.A, 0.0F);
    // There is no second ShowUser and no step here: the portrait remembers its profile and
    // rebuilds the stage during SetActive.
    portrait.GetGameObject().SetActive(true);
    ASSERT_NE(portrait.Stage(), nullptr);
    EXPECT_TRUE(portrait.Stage()->GetComponentInChildren<RobotModel>()->IsComplete());
    EXPECT_EQ(WarningCount() + ErrorCount(), 0U);
}

TEST_F(Portraits, AProfileWithoutARobotOrAnUnknownOneShowsNone) {
    Users::User& fresh = Users::UserData::CreateCurrentUser();
    RobotPortrait& portrait = Tile();
    portrait.ShowUser(fresh.Id);
    // Empty slots still give a stage, only with an incomplete model and no warning.
    ASSERT_NE(portrait.Stage(), nullptr);
    EXPECT_FALSE(portrait.Stage()->GetComponentInChildren<RobotModel>()->IsComplete());
    EXPECT_EQ(WarningCount(), 0U);

    // An unknown id also clears what was shown before: the stage is gone at once, without a step,
    // and the image is transparent again.
    portrait.ShowUser("nobody");
    EXPECT_EQ(portrait.Stage(), nullptr);
    EXPECT_EQ(portrait.GetComponent<engine::ui::Image>()->Tint.A, 0.0F);
    EXPECT_EQ(WarningCount(), 1U) << "no profile 'nobody'";
}

}  // namespace
}  // namespace Pim::Robots::testing
