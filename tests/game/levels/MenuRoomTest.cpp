#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/core/ServiceSlot.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/levels/DisplayableObject.h"
#include "game/robot/RobotBoxMenu.h"
#include "game/users/UserData.h"
#include "game/workshop/assembly/RobotBuildManager.h"
#include "tests/game/users/menu/MenuDrawFixture.h"

namespace Pim::Levels {
namespace {

// The menu room drawn off-screen at 1280 x 720, the way a headless run takes its screenshots: the
// machines on their shelf behind the main menu, and the workshop that its button brings up to
// the camera.
class MenuRoomTest : public UI::testing::MenuDrawFixture {
protected:
    MenuRoomTest() { GetEngine().AddSystem(input); }
    void TearDown() override {
        GetEngine().RemoveSystem(input);
        MenuDrawFixture::TearDown();
    }
    // The workbench's red.
    bool IsBench(const glm::vec2& point) {
        const engine::render::Pixel pixel = At(point);
        return pixel.R > 180 && pixel.G < 130 && pixel.B < 110;
    }
    static engine::GameObject& Room(const char* name) {
        return *engine::FindByName(name, engine::IncludeInactive::Yes);
    }
    // Where a machine's part is on the screen now.
    static glm::vec2 OnScreen(const char* name) {
        return glm::vec2(engine::render::Camera::Main()->WorldToScreenPoint(
            Room(name).GetTransform().Position()));
    }

    engine::input::Input input;
    engine::ServiceInstall<engine::input::Input> installed{input};
};

// The workshop's button opens it: the machine glides up, its bench takes the middle of the screen
// with the child's robot in the box, and the main menu's buttons step aside (the workshop's own
// too, so the only way out is its close button). Closing with the finished robot glides it back.
TEST_F(MenuRoomTest, TheWorkshopGlidesUpFromItsShelfAndBack) {
    Users::User& child = Users::UserData::CreateCurrentUser();
    // A child who has been guided through the room before: no flow dims it.
    child.CurrentOnboardingStage = Users::User::OnboardingStage::Finished;
    child.BuddyHead = "mekko_robot1_head";
    child.BuddyBody = "mekko_robot1_body";
    child.BuddyLegs = "mekko_robot1_legs";
    LoadMenu();
    EXPECT_EQ(Problems(), "") << "every machine of the room loads";
    Tap(Entry(0).GetTransform().Find("ProfileImage")->GetGameObject());
    ASSERT_TRUE(Find("MainMenu")->ActiveSelf());
    DisplayableObject& workshop = *Room("Workshop").GetComponent<DisplayableObject>();
    const glm::vec3 shelfSpot = Room("Workshop").GetTransform().Position();
    const glm::vec2 benchAtRest = OnScreen("Bench");
    Step();
    EXPECT_TRUE(IsBench(benchAtRest)) << "on the shelf, above the level buttons";

    Tap("MainMenu/WorkshopButton");
    StepSeconds(1.0);
    EXPECT_EQ(workshop.CurrentState(), DisplayableObject::State::In);
    EXPECT_FALSE(Find("MainMenu/LevelsButton")->ActiveSelf()) << "the levels button steps aside";
    EXPECT_FALSE(Find("MainMenu/ChangePlayerButton")->ActiveSelf());
    EXPECT_FALSE(Find("MainMenu/WorkshopButton")->ActiveSelf());
    EXPECT_FALSE(IsBench(benchAtRest)) << "the machine has left the shelf";
    EXPECT_TRUE(Room("Bench3D").ActiveInHierarchy());
    auto* boxes = Room("Boxes").GetComponent<RobotBoxMenu>();
    ASSERT_NE(boxes->CurrentModel(), nullptr);
    EXPECT_TRUE(boxes->CurrentModel()->IsComplete()) << "the child's robot stands in its box";
    const glm::vec2 box = OnScreen("Boxes");
    EXPECT_NEAR(box.x, 640.0F, 40.0F) << "in the middle of the screen";

    Room("Workshop").GetComponent<RobotBuildManager>()->AnimateOut();
    StepSeconds(4.0);
    EXPECT_EQ(workshop.CurrentState(), DisplayableObject::State::Out);
    EXPECT_TRUE(Find("MainMenu/LevelsButton")->ActiveSelf());
    EXPECT_TRUE(Find("MainMenu/ChangePlayerButton")->ActiveSelf());
    EXPECT_TRUE(Find("MainMenu/WorkshopButton")->ActiveSelf());
    EXPECT_EQ(Room("Workshop").GetTransform().Position(), shelfSpot);
    EXPECT_TRUE(IsBench(benchAtRest));
    EXPECT_EQ(Problems(), "");
}

}  // namespace
}  // namespace Pim::Levels
