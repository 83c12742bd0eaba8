#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/levels/DisplayableObject.h"
#include "game/users/UserData.h"
#include "tests/game/users/menu/MenuDrawFixture.h"

namespace Pim::Levels {
namespace {

// The menu room drawn off-screen at 1280 x 720, the way a headless run takes its screenshots: the
// machines on their shelf behind the main menu, and the workshop that its button brings up to
// the camera.
class MenuRoomTest : public UI::testing::MenuDrawFixture {
protected:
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
};

TEST_F(MenuRoomTest, TheWorkshopGlidesUpFromItsShelfAndBack) {
    Users::UserData::CreateCurrentUser();
    LoadMenu();
    EXPECT_EQ(Problems(), "") << "every machine of the room loads";
    Tap(Entry(0).GetTransform().Find("ProfileImage")->GetGameObject());
    ASSERT_TRUE(Find("MainMenu")->ActiveSelf());
    DisplayableObject& workshop = *Room("Workshop").GetComponent<DisplayableObject>();
    const glm::vec3 shelfSpot = Room("Workshop").GetTransform().Position();
    const glm::vec2 benchAtRest = OnScreen("Bench");
    const glm::vec2 middle{640.0F, 200.0F};
    Step();
    EXPECT_TRUE(IsBench(benchAtRest)) << "on the shelf, above the level buttons";
    EXPECT_FALSE(IsBench(middle));

    Tap("MainMenu/WorkshopButton");
    StepSeconds(1.0);
    EXPECT_EQ(workshop.CurrentState(), DisplayableObject::State::In);
    EXPECT_FALSE(Find("MainMenu/Level1Button")->ActiveSelf()) << "the level buttons step aside";
    EXPECT_FALSE(Find("MainMenu/ChangePlayerButton")->ActiveSelf());
    EXPECT_TRUE(IsBench(middle)) << "the bench fills the middle of the screen";
    EXPECT_FALSE(IsBench(benchAtRest)) << "and has left the shelf";

    Tap("MainMenu/WorkshopButton");
    StepSeconds(1.0);
    EXPECT_EQ(workshop.CurrentState(), DisplayableObject::State::Out);
    EXPECT_TRUE(Find("MainMenu/Level1Button")->ActiveSelf());
    EXPECT_TRUE(Find("MainMenu/Level2Button")->ActiveSelf());
    EXPECT_TRUE(Find("MainMenu/ChangePlayerButton")->ActiveSelf());
    EXPECT_EQ(Room("Workshop").GetTransform().Position(), shelfSpot);
    EXPECT_TRUE(IsBench(benchAtRest));
    EXPECT_EQ(Problems(), "");
}

}  // namespace
}  // namespace Pim::Levels
