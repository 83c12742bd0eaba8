// The reward room of the menu, from the game's own content: a child's finger pulls its lever, taps
// the crate that drops and then the part it shows, one box per unopened part of the profile.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/input/PlayerInput.h"
#include "game/levels/BoxOpening.h"
#include "game/levels/DisplayableObject.h"
#include "game/levels/RewardAnimation.h"
#include "game/levels/Treasures.h"
#include "game/mechanics/PullableLever.h"
#include "game/robot/RobotPart.h"
#include "game/users/UserData.h"
#include "game/workshop/assembly/RobotPartsMenu.h"
#include "game/workshop/assembly/RobotPartsShelf.h"
#include "tests/game/levels/LevelContentFixture.h"

namespace Pim::Levels::testing {
namespace {

using ::testing::ElementsAre;
using RoomState = BoxOpening::State;

class RewardRoom : public LevelContentFixture {
public:
    RewardRoom() {
        world = std::make_unique<engine::physics3d::PhysicsWorld>(GetEngine());
        Inputs::PlayerInput::ResetPointerState();
    }
    void TearDown() override {
        world.reset();
        LevelContentFixture::TearDown();
        Inputs::PlayerInput::ResetPointerState();
    }

    Users::User& Child() { return Users::UserData::CurrentUser(); }
    // A new current profile past the guided flows, so no flow holds the room for itself.
    static Users::User& ReturningChild() {
        Users::User& child = Users::UserData::CreateCurrentUser();
        child.CurrentOnboardingStage = Users::User::OnboardingStage::Finished;
        return child;
    }

    static engine::GameObject& Object(const char* path) {
        engine::GameObject* room = engine::FindByName("Room", engine::IncludeInactive::Yes);
        engine::Transform* found = room == nullptr ? nullptr : room->GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found->GetGameObject();
    }
    static BoxOpening& Room() { return *Object("BoxOpening").GetComponent<BoxOpening>(); }
    static std::string Indicator() {
        return Object("BoxOpening/Room3D/Counter/Number")
            .GetComponent<engine::render::TextRenderer>()
            ->Text;
    }
    static glm::vec2 OnScreen(const engine::Transform& transform) {
        return glm::vec2(engine::render::Camera::Main()->WorldToScreenPoint(transform.Position()));
    }
    static glm::vec2 OnScreen(const char* path) { return OnScreen(Object(path).GetTransform()); }

    // The menu with the child's profile chosen from its list, the main menu showing.
    void OpenMenu() {
        OpenScene("menu");
        engine::ui::SetUiScreenSize({1280.0F, 720.0F});
        Step();
        engine::GameObject* list = engine::FindByName("ProfileList");
        ASSERT_NE(list, nullptr);
        engine::Transform* image =
            list->GetTransform().Find("Content")->GetChild(0).Find("ProfileImage");
        ASSERT_NE(image, nullptr);
        Tap(image->GetGameObject()
                .GetComponent<engine::ui::RectTransform>()
                ->ScreenRect()
                .Center());
        Step();
    }

    // A finger down and up at a screen point.
    void Tap(const glm::vec2& at) {
        Input().QueueTouchDown(0, at);
        Step();
        Input().QueueTouchUp(0, at);
        Step(2);
    }
    // A finger on the lever's knob, dragged 200 px down over ten frames and lifted.
    void PullLever() {
        glm::vec2 finger = OnScreen("BoxOpening/Room3D/Lever/Pivot/Knob");
        Input().QueueTouchDown(0, finger);
        Step();
        for (int frame = 0; frame < 10; ++frame) {
            finger.y -= 20.0F;
            Input().QueueTouchMove(0, finger);
            Step();
        }
        Input().QueueTouchUp(0, finger);
        Step(2);
    }
    void TapCrate() {
        LootCrate* crate = Room().CurrentBox();
        ASSERT_NE(crate, nullptr);
        const glm::vec2 crateOnScreen = OnScreen(crate->CrateCollider->GetTransform());
        ASSERT_TRUE(crateOnScreen.x > 0 && crateOnScreen.x < 1280 && crateOnScreen.y > 0 &&
                    crateOnScreen.y < 720)
            << "the crate has landed where the child sees it";
        Tap(OnScreen(crate->CrateCollider->GetTransform()));
    }
    void TapPart() {
        ASSERT_NE(Room().Part(), nullptr);
        ASSERT_NE(Room().CurrentBox(), nullptr);
        Tap(OnScreen(Room().CurrentBox()->ItemCollider->GetTransform()));
    }

    // The identifier of the part in the crate, or "none".
    static std::string PartShown() {
        const RobotPart* part = Room().Part();
        return part == nullptr ? "none" : part->PartId();
    }

    // "<state> <indicator>", what the child sees of the room.
    std::string Seen() {
        static const char* const names[] = {"Inactive",   "NothingToDrop",    "ReadyToDrop",
                                            "Dropping",   "ReadyToOpen",      "Opening",
                                            "Displaying", "TransferringPart", "Resetting"};
        return std::string(names[static_cast<int>(Room().CurrentState())]) + " " + Indicator();
    }

    std::vector<std::string> Errors() {
        std::vector<std::string> found;
        for (const engine::LogEntry& entry : LogSink().Entries()) {
            if (entry.Level == engine::LogLevel::Error) {
                found.push_back(entry.Message);
            }
        }
        return found;
    }

    std::unique_ptr<engine::physics3d::PhysicsWorld> world;
};

// Four unopened parts, oldest first: a head, an identifier whose template has gone, a template
// that is no robot part, and a body. The tap on the machine brings the room up with the head
// ready; the first crate gives the head. The next pull finds the non-part, skips it with an error
// and drops the body instead; the part that has gone never counts as a box. Both stay unopened in
// the profile, untouched, and the room ends with nothing to drop.
TEST_F(RewardRoom, TheRitualOpensTheBoxesOldestFirstAndSkipsPartsThatNoLongerLoad) {
    ReturningChild().UnopenedRobotParts = {"mekko_robot2_head", "mekko_robot_gone", "RobotBox",
                                           "mekko_robot2_body"};
    OpenMenu();
    std::vector<std::string> opened;
    const engine::Connection listening =
        Room().OnBoxOpened.Subscribe([&](const std::string& part) { opened.push_back(part); });
    int collected = 0;
    const engine::Connection taking = Room().CollectItem.Subscribe([&] { ++collected; });
    EXPECT_EQ(Seen(), "Inactive 3") << "the parts that still exist wait on the shelf";
    EXPECT_TRUE(Object("BoxOpening/Room3D/Cabinet/LampOn").ActiveSelf());

    std::vector<std::string> story;
    Tap(OnScreen("BoxOpening/Room3D/Cabinet"));
    StepSeconds(1.0);
    EXPECT_EQ(Object("BoxOpening").GetComponent<DisplayableObject>()->CurrentState(),
              DisplayableObject::State::In);
    EXPECT_FALSE(engine::FindByName("MainMenu", engine::IncludeInactive::Yes)->ActiveSelf());
    story.push_back(Seen() + " " + Room().PartToUnlock());
    for (int box = 0; box < 2; ++box) {
        PullLever();
        story.push_back(Seen());
        StepSeconds(1.0);
        story.push_back(Seen() + " " + PartShown());
        TapCrate();
        story.push_back(Seen());
        StepSeconds(1.0);
        story.push_back(Seen());
        TapPart();
        story.push_back(Seen());
        StepSeconds(3.0);
        story.push_back(Seen() + " " + Room().PartToUnlock());
    }
    EXPECT_THAT(story, ElementsAre("ReadyToDrop 3 mekko_robot2_head",
                                   // The dropped crate no longer counts as waiting.
                                   "Dropping 2", "ReadyToOpen 2 mekko_robot2_head", "Opening 2",
                                   "Displaying 2", "TransferringPart 2", "ReadyToDrop 2 RobotBox",
                                   // The pull skips the non-part for the body.
                                   "Dropping 0", "ReadyToOpen 0 mekko_robot2_body", "Opening 0",
                                   "Displaying 0", "TransferringPart 0", "NothingToDrop 0 "));
    EXPECT_THAT(opened, ElementsAre("mekko_robot2_head", "mekko_robot2_body"));
    EXPECT_EQ(collected, 2);
    EXPECT_THAT(Child().UnopenedRobotParts, ElementsAre("mekko_robot_gone", "RobotBox"));
    EXPECT_THAT(Child().UnlockedRobotParts,
                ::testing::IsSupersetOf({"mekko_robot2_head", "mekko_robot2_body"}));
    EXPECT_TRUE(Child().FirstBoxOpened);
    EXPECT_THAT(Errors(),
                ElementsAre("[BoxOpening:Pim.BoxOpening] Skipping the unopened part "
                            "mekko_robot_gone: it does not load as a robot part",
                            "RobotBox does not have a RobotPart component!",
                            "[BoxOpening:Pim.BoxOpening] Skipping the unopened part RobotBox: it "
                            "does not load as a robot part"));
    EXPECT_EQ(Room().CurrentBox(), nullptr);
    EXPECT_EQ(Room().Part(), nullptr) << "the part flew off and is gone";
}

// The profile is saved when the crate is tapped open, and the workshop's shelf
// offers the part the next time it opens (the part itself, highlighted, no longer its ghost).
TEST_F(RewardRoom, AnOpenedBoxUnlocksItsPartAndTheWorkshopShelfOffersIt) {
    Users::User& child = ReturningChild();
    child.UnopenedRobotParts = {"mekko_robot2_head"};
    OpenMenu();
    Tap(OnScreen("BoxOpening/Room3D/Cabinet"));
    StepSeconds(1.0);
    PullLever();
    StepSeconds(1.0);
    int saves = 0;
    const engine::Connection saving =
        Users::UserData::OnUserDataSaved().Subscribe([&] { ++saves; });
    TapCrate();
    ASSERT_EQ(Room().CurrentState(), RoomState::Opening);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(Child().UnopenedRobotParts.empty());
    EXPECT_THAT(Child().UnlockedRobotParts, ::testing::Contains("mekko_robot2_head"));

    // The child closes the room before taking the part: the unlock stays.
    StepSeconds(1.0);
    ASSERT_EQ(Room().CurrentState(), RoomState::Displaying);
    Tap(OnScreen("BoxOpening/Room3D/CloseHolder/CloseButton"));
    StepSeconds(1.5);
    EXPECT_EQ(Room().CurrentState(), RoomState::Inactive);
    EXPECT_EQ(Room().Part(), nullptr);
    EXPECT_EQ(Seen(), "Inactive 0");
    EXPECT_TRUE(Object("BoxOpening/Room3D/Cabinet/LampOff").ActiveSelf());
    ASSERT_TRUE(engine::FindByName("MainMenu", engine::IncludeInactive::Yes)->ActiveSelf());

    Tap(engine::FindByName("WorkshopButton")
            ->GetComponent<engine::ui::RectTransform>()
            ->ScreenRect()
            .Center());
    StepSeconds(1.5);
    auto* shelves = Object("Workshop/Bench3D/Shelf").GetComponent<RobotPartsMenu>();
    shelves->FinishReloading();
    Step();
    RobotPartsShelf* shelf = shelves->ShelfOf("mekko_robot2_head");
    ASSERT_NE(shelf, nullptr);
    ASSERT_NE(shelf->Part(), nullptr) << "the shelf shows the part, not its ghost";
    EXPECT_EQ(shelf->Shown(), &shelf->Part()->GetGameObject());
    EXPECT_TRUE(shelf->Highlighted());
}

// A part collected twice waits unopened once more though it is unlocked already. On the way
// through its ritual, what does not fit the moment is refused: another activation (an error, the
// cycle goes on), a second pull, and closing while the onboarding keeps the room open. Closing
// with the part on show takes crate and part away; the unlock stays.
TEST_F(RewardRoom, TheRoomRefusesWhatDoesNotFitTheMomentAndClosingTidiesUp) {
    ReturningChild().UnopenedRobotParts = {"mekko_robot1_head"};
    OpenMenu();
    Tap(OnScreen("BoxOpening/Room3D/Cabinet"));
    StepSeconds(1.0);
    ASSERT_EQ(Room().CurrentState(), RoomState::ReadyToDrop);
    Room().ActivateScene();
    EXPECT_EQ(Room().CurrentState(), RoomState::ReadyToDrop);
    EXPECT_THAT(Errors(), ElementsAre("[BoxOpening:Pim.BoxOpening] Scene in wrong state to "
                                      "activate from: ReadyToDrop"));

    PullLever();
    ASSERT_EQ(Room().CurrentState(), RoomState::Dropping);
    Room().LeverPulled();
    Step();
    EXPECT_EQ(engine::FindObjectsOfType<LootCrate>().size(), 1U) << "one crate, however pulled";
    StepSeconds(1.0);
    TapCrate();
    StepSeconds(1.0);
    ASSERT_EQ(Room().CurrentState(), RoomState::Displaying);
    EXPECT_TRUE(Child().UnopenedRobotParts.empty());
    EXPECT_EQ(std::count(Child().UnlockedRobotParts.begin(), Child().UnlockedRobotParts.end(),
                         "mekko_robot1_head"),
              1);

    engine::GameObject& close = Object("BoxOpening/Room3D/CloseHolder/CloseButton");
    Room().SetCanAnimateOut(false);
    EXPECT_FALSE(close.ActiveSelf()) << "no way out is shown";
    Room().AnimateOut();
    StepSeconds(1.5);
    auto* room = Object("BoxOpening").GetComponent<DisplayableObject>();
    EXPECT_EQ(room->CurrentState(), DisplayableObject::State::In);
    Room().SetCanAnimateOut(true);
    EXPECT_TRUE(close.ActiveSelf());
    Tap(OnScreen(close.GetTransform()));
    StepSeconds(1.5);
    EXPECT_EQ(room->CurrentState(), DisplayableObject::State::Out);
    EXPECT_EQ(Room().CurrentState(), RoomState::Inactive);
    EXPECT_TRUE(engine::FindObjectsOfType<LootCrate>().empty());
    EXPECT_TRUE(engine::FindObjectsOfType<RobotPart>().empty()) << "the part went with its crate";
    EXPECT_EQ(Errors().size(), 1U);
}

// With nothing to open the lever is locked: dragged down, it stops halfway and says so every
// frame the finger stays low, and goes back up when let go. No crate drops.
TEST_F(RewardRoom, WithNoBoxesTheLeverStopsHalfwayAndSpringsBack) {
    ReturningChild();
    OpenMenu();
    Tap(OnScreen("BoxOpening/Room3D/Cabinet"));
    StepSeconds(1.0);
    ASSERT_EQ(Room().CurrentState(), RoomState::NothingToDrop);
    EXPECT_EQ(Indicator(), "0");
    EXPECT_TRUE(Object("BoxOpening/Room3D/Cabinet/LampOff").ActiveSelf());
    auto& lever = *Object("BoxOpening/Room3D/Lever").GetComponent<PullableLever>();
    int refused = 0;
    const engine::Connection listening = lever.OnLeverCantBePulled.Subscribe([&] { ++refused; });
    float lowest = lever.CurrentAngle();
    glm::vec2 finger = OnScreen("BoxOpening/Room3D/Lever/Pivot/Knob");
    Input().QueueTouchDown(0, finger);
    Step();
    for (int frame = 0; frame < 30; ++frame) {
        finger.y -= frame < 10 ? 20.0F : 0.0F;
        Input().QueueTouchMove(0, finger);
        Step();
        lowest = std::min(lowest, lever.CurrentAngle());
    }
    EXPECT_GE(lowest, lever.MidAngle - 0.01F);
    EXPECT_NEAR(lowest, lever.MidAngle, 1.0F);
    EXPECT_GE(refused, 20);
    Input().QueueTouchUp(0, finger);
    StepSeconds(1.5);
    EXPECT_EQ(lever.CurrentState(), PullableLever::State::Idle);
    EXPECT_FLOAT_EQ(lever.CurrentAngle(), lever.UpAngle);
    EXPECT_EQ(Room().CurrentState(), RoomState::NothingToDrop);
    EXPECT_TRUE(engine::FindObjectsOfType<LootCrate>().empty());
}

// The level-end glide: the reward starts it; two more requests while it glides in leave one
// pending, which takes it back out as soon as it has arrived; back out, it rests until asked
// again. The camera only moves, the model also turns.
TEST_F(RewardRoom, TheRewardGlideKeepsOneRequestMadeWhileGliding) {
    engine::GameObject& camera = engine::GameObject::Create("Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::render::Camera>();
    camera.GetTransform().SetPosition({0.0F, 0.0F, -10.0F});
    engine::GameObject& model = engine::GameObject::Create("Model");
    engine::GameObject& cameraIn = engine::GameObject::Create("CameraIn");
    cameraIn.GetTransform().SetPosition({4.0F, 0.0F, -10.0F});
    cameraIn.GetTransform().SetEulerAngles({0.0F, 90.0F, 0.0F});
    engine::GameObject& modelIn = engine::GameObject::Create("ModelIn");
    modelIn.GetTransform().SetPosition({0.0F, 2.0F, 0.0F});
    modelIn.GetTransform().SetEulerAngles({0.0F, 180.0F, 0.0F});
    auto& glide = engine::GameObject::Create("Reward").AddComponent<RewardAnimation>();
    glide.CharacterModel = engine::Ref<engine::Transform>(model.GetTransform());
    glide.CharacterModelInTransform = engine::Ref<engine::Transform>(modelIn.GetTransform());
    glide.CameraInTransform = engine::Ref<engine::Transform>(cameraIn.GetTransform());
    glide.Animation = CurveAndDuration(std::nullopt, 1.0F);
    Step();

    TreasureItem::OnReward().Invoke();
    Step();
    EXPECT_EQ(glide.CurrentState(), RewardAnimation::State::AnimatingIn);
    StepSeconds(0.5);
    EXPECT_NEAR(camera.GetTransform().Position().x, 2.0F, 0.1F) << "halfway, linearly";
    EXPECT_NEAR(model.GetTransform().Position().y, 1.0F, 0.05F);
    glide.StartAnimation();
    Step();
    glide.StartAnimation();
    EXPECT_TRUE(glide.Pending());
    StepSeconds(0.6);
    EXPECT_EQ(glide.CurrentState(), RewardAnimation::State::AnimatingOut)
        << "the pending request starts the way back on arrival";
    EXPECT_FALSE(glide.Pending());
    EXPECT_EQ(camera.GetTransform().Rotation(), glm::quat(1.0F, 0.0F, 0.0F, 0.0F));
    StepSeconds(1.2);
    EXPECT_EQ(glide.CurrentState(), RewardAnimation::State::Out);
    EXPECT_EQ(camera.GetTransform().Position(), glm::vec3(0.0F, 0.0F, -10.0F));
    EXPECT_EQ(model.GetTransform().Position(), glm::vec3(0.0F));
    Step();
    EXPECT_EQ(engine::FindByName("cameraOut"), nullptr) << "the anchors are gone";
    StepSeconds(0.5);
    EXPECT_EQ(glide.CurrentState(), RewardAnimation::State::Out);
}

}  // namespace
}  // namespace Pim::Levels::testing
