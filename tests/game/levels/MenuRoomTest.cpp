#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/core/ServiceSlot.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/platform/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/ai/CharacterAI.h"
#include "game/levels/DisplayableObject.h"
#include "game/levels/LevelSelect.h"
#include "game/levels/LoadingScreen.h"
#include "game/robot/RobotBoxMenu.h"
#include "game/users/DateHandler.h"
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
        world3d.reset();
        DateHandler::SetClock(nullptr);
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
    // The 3D world a finger's ray meets the board's buttons in, for the tests that tap them.
    std::unique_ptr<engine::physics3d::PhysicsWorld> world3d;
};

// A new child's guided flow holds the guide through the menu scene's events: nothing interrupts
// him while he greets the child.
TEST_F(MenuRoomTest, ANewChildsGuidedFlowKeepsTheGuideFromBeingInterrupted) {
    Users::UserData::CreateCurrentUser();
    LoadMenu();
    auto* tumbo = Room("Tumbo").GetComponent<AI::CharacterAI>();
    ASSERT_NE(tumbo, nullptr);
    StepSeconds(1.0);
    EXPECT_FALSE(tumbo->IsInterruptable);
}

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
    EXPECT_FALSE(Find("MainMenu/Title")->ActiveSelf()) << "nothing of the menu over the bench";
    EXPECT_FALSE(Find("MainMenu/CurrentPlayer")->ActiveSelf());
    EXPECT_FALSE(IsBench(benchAtRest)) << "the machine has left the shelf";
    EXPECT_TRUE(Room("Bench3D").ActiveInHierarchy());
    auto* boxes = Room("Boxes").GetComponent<RobotBoxMenu>();
    ASSERT_NE(boxes->CurrentModel(), nullptr);
    EXPECT_TRUE(boxes->CurrentModel()->IsComplete()) << "the child's robot stands in its box";
    const glm::vec2 box = OnScreen("Boxes");
    EXPECT_NEAR(box.x, 640.0F, 40.0F) << "in the middle of the screen";

    Room("Workshop").GetComponent<RobotBuildManager>()->AnimateOut();
    const char* const menu[] = {"MainMenu/Title", "MainMenu/CurrentPlayer", "MainMenu/LevelsButton",
                                "MainMenu/ChangePlayerButton", "MainMenu/WorkshopButton"};
    for (const char* name : menu) {
        ASSERT_NE(Find(name), nullptr) << name;
    }
    StepSeconds(1.0);
    EXPECT_EQ(workshop.CurrentState(), DisplayableObject::State::Out);
    for (const char* name : menu) {
        EXPECT_FALSE(Find(name)->ActiveSelf()) << name << ": the robot is still flying home";
    }
    StepSeconds(3.0);
    for (const char* name : menu) {
        EXPECT_TRUE(Find(name)->ActiveSelf()) << name << ": back once the robot is home";
    }
    EXPECT_EQ(workshop.CurrentState(), DisplayableObject::State::Out);
    EXPECT_TRUE(Find("MainMenu/LevelsButton")->ActiveSelf());
    EXPECT_TRUE(Find("MainMenu/ChangePlayerButton")->ActiveSelf());
    EXPECT_TRUE(Find("MainMenu/WorkshopButton")->ActiveSelf());
    EXPECT_EQ(Room("Workshop").GetTransform().Position(), shelfSpot);
    EXPECT_TRUE(IsBench(benchAtRest));
    EXPECT_EQ(Problems(), "");
}

// The look a board part shows: the name of the material asset on its first mesh renderer.
std::string Look(const engine::GameObject* part) {
    const auto* renderer = part != nullptr
                               ? part->GetComponentInChildren<engine::render::MeshRenderer>(
                                     engine::IncludeInactive::Yes)
                               : nullptr;
    return renderer != nullptr && renderer->SharedMaterial() != nullptr
               ? renderer->SharedMaterial()->Name()
               : "none";
}
std::string Look(const char* part) {
    return Look(engine::FindByName(part, engine::IncludeInactive::Yes));
}

// On the third day of the calendar, for a child who has finished level 1 and found its treasure:
// the levels button brings the board up in place of the main menu's buttons; level 1 shows
// finished with its light on, level 2 next, level 3 released, the rest locked. A finger on level 3
// is refused; one on level 2 sends the board back to its shelf and asks for the loading screen.
TEST_F(MenuRoomTest, TheLevelBoardShowsTheCalendarAndTheChildsProgress) {
    using namespace std::chrono;
    using namespace std::chrono_literals;
    engine::platform::ManualClock clock{
        system_clock::time_point{(local_days{2017y / December / 3} + 12h).time_since_epoch()}};
    DateHandler::SetClock(&clock);
    world3d = std::make_unique<engine::physics3d::PhysicsWorld>(GetEngine());
    Users::User& child = Users::UserData::CreateCurrentUser();
    // Past the guided flows: nothing else holds the room.
    child.CurrentOnboardingStage = Users::User::OnboardingStage::Finished;
    child.LastLevelFinished = 1;
    child.UnopenedRobotParts = {"mekko_robot2_head"};
    LoadMenu();
    Tap(Entry(0).GetTransform().Find("ProfileImage")->GetGameObject());
    Tap("MainMenu/LevelsButton");
    StepSeconds(1.0);
    auto& board = *Room("LevelSelect").GetComponent<LevelSelectDisplay>();
    EXPECT_EQ(board.GetComponent<DisplayableObject>()->CurrentState(),
              DisplayableObject::State::In);
    EXPECT_FALSE(Find("MainMenu/LevelsButton")->ActiveSelf());
    EXPECT_FALSE(Find("MainMenu/WorkshopButton")->ActiveSelf());
    EXPECT_FALSE(Room("Tower").ActiveInHierarchy()) << "the tower makes way for the board";
    EXPECT_EQ(Look("L01"), "LevelFinished");
    EXPECT_EQ(Look("L02"), "LevelPlayable");
    EXPECT_EQ(Look("L03"), "LevelAvailable");
    EXPECT_EQ(Look("L04"), "LevelLocked");
    EXPECT_EQ(Look("To02"), "LevelPlayable");
    EXPECT_EQ(Look("To04"), "LevelLocked");
    const auto light = [](const char* level) {
        const engine::Transform* found = Room(level).GetTransform().Find("Light");
        return Look(found != nullptr ? &found->GetGameObject() : nullptr);
    };
    EXPECT_EQ(light("L01"), "BoardLightOn") << "level 1's treasure is the child's";
    EXPECT_EQ(light("L02"), "BoardLightOff");
    const engine::render::Pixel next = At(OnScreen("L02"));
    EXPECT_GT(next.G, next.R) << "the next level is drawn green";

    const auto touch = [this](const char* level) {
        const glm::vec2 at = OnScreen(level);
        engine::ui::EventSystem& events = engine::ui::EventSystem::Current();
        events.Process(engine::ui::PointerSample{0, at, true, false});
        events.Process(engine::ui::PointerSample{0, at, false, true});
        Step();
    };
    touch("L03");
    StepSeconds(1.0);
    EXPECT_FALSE(board.IsLeaving());
    touch("L02");
    EXPECT_TRUE(board.IsLeaving());
    StepSeconds(1.4);
    EXPECT_EQ(Room("LevelSelect").GetComponent<DisplayableObject>()->CurrentState(),
              DisplayableObject::State::Out);
    EXPECT_TRUE(LoadingScreen::IsSceneCurrentlyLoaded());
}

// The board's close button sends it back to its shelf and gives the main menu its buttons back.
TEST_F(MenuRoomTest, TheLevelBoardsCloseButtonPutsItBack) {
    world3d = std::make_unique<engine::physics3d::PhysicsWorld>(GetEngine());
    // Past the guided flows, whose board cannot be closed.
    Users::UserData::CreateCurrentUser().CurrentOnboardingStage =
        Users::User::OnboardingStage::Finished;
    LoadMenu();
    Tap(Entry(0).GetTransform().Find("ProfileImage")->GetGameObject());
    Tap("MainMenu/LevelsButton");
    StepSeconds(1.0);
    auto& machine = *Room("LevelSelect").GetComponent<DisplayableObject>();
    ASSERT_EQ(machine.CurrentState(), DisplayableObject::State::In);
    const engine::Transform* close = Room("LevelSelect").GetTransform().Find("Board/CloseButton");
    ASSERT_NE(close, nullptr);
    const glm::vec2 at(engine::render::Camera::Main()->WorldToScreenPoint(close->Position()));
    engine::ui::EventSystem& events = engine::ui::EventSystem::Current();
    events.Process(engine::ui::PointerSample{0, at, true, false});
    events.Process(engine::ui::PointerSample{0, at, false, true});
    StepSeconds(1.0);
    EXPECT_EQ(machine.CurrentState(), DisplayableObject::State::Out);
    EXPECT_TRUE(Find("MainMenu/LevelsButton")->ActiveSelf());
    EXPECT_TRUE(Find("MainMenu/ChangePlayerButton")->ActiveSelf());
    EXPECT_TRUE(Room("Tower").ActiveInHierarchy());
    EXPECT_FALSE(Room("L01").ActiveInHierarchy());
    EXPECT_FALSE(LoadingScreen::IsSceneCurrentlyLoaded());
}

}  // namespace
}  // namespace Pim::Levels
