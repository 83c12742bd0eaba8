#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/ServiceSlot.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics3DTypes.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/audio/PlaySoundClip.h"
#include "game/audio/PlaySoundGroupEvent.h"
#include "game/framework/CustomComponent.h"
#include "game/paint/IPaintInput.h"
#include "game/robot/RobotBoxMenu.h"
#include "game/robot/RobotModel.h"
#include "game/robot/RobotRotator.h"
#include "game/users/DictionaryBackend.h"
#include "game/users/UserData.h"
#include "tests/game/robot/RobotFixture.h"

namespace Pim::Robots::testing {

// Stands in for the paint wheel: records whether it may take touches, in order.
class PaintWheelRecorder : public Utils::CustomComponent, public IPaintInput {
public:
    std::string Story;
    void SetInputEnabled(bool enabled) override { Story += enabled ? "on " : "off "; }
    PIM_REFLECTABLE(PaintWheelRecorder);
};
PIM_REFLECT(PaintWheelRecorder, "Test.PaintWheelRecorder", .Base<Utils::CustomComponent>());

namespace {

using Blueprint = Users::User::RobotBlueprint;

const Blueprint COMPLETE{"mekko_robot1_head",  "mekko_robot1_body",    "mekko_robot1_legs",
                         engine::Color::Red(), engine::Color::Green(), engine::Color::Blue()};

// The workshop's row of boxes, as the menu room holds it: a camera, the rotator, the three button
// sounds and the row, with triggers standing in for the next, previous and close buttons.
class RobotBoxes : public RobotFixture {
protected:
    RobotBoxes() {
        GetEngine().AddSystem(input);
        engine::TypeRegistry::Instance().Register<PaintWheelRecorder>();
    }
    void TearDown() override {
        GetEngine().RemoveSystem(input);
        RobotFixture::TearDown();
    }

    RobotBoxMenu& LoadMenu() {
        std::string objects = R"(
          {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
           "components": [{"type": "engine.render.Camera", "OrthographicSize": 2}]},
          {"name": "Wheel", "components": [{"type": "Test.PaintWheelRecorder"}]},
          {"name": "Rotator", "components": [{"type": "Pim.RobotRotator",
             "ColorWheel": {"ref": "Wheel:Test.PaintWheelRecorder"}}]},
          {"name": "Next", "components": [{"type": "Pim.Audio.PlaySoundClip"}]},
          {"name": "Previous", "components": [{"type": "Pim.Audio.PlaySoundClip"}]},
          {"name": "Inactive", "components": [{"type": "Pim.Audio.PlaySoundClip"}]},
          {"name": "Menu", "components": [{"type": "Pim.RobotBoxMenu",
             "BoxPrefab": "RobotBox", "ModelPrefab": "RobotModel",
             "BoxSwitchingAnimation": {"Duration": 1},
             "RobotRotator": {"ref": "Rotator:Pim.RobotRotator"},
             "PlayNextSound": {"ref": "Next:Pim.Audio.PlaySoundClip"},
             "PlayPreviousSound": {"ref": "Previous:Pim.Audio.PlaySoundClip"},
             "ButtonInactiveSound": {"ref": "Inactive:Pim.Audio.PlaySoundClip"}}]})";
        for (const char* button : {"NextBox", "PrevBox", "SaveRobots"}) {
            objects += "," + TriggerObject(std::string(button) + "Button", "Menu",
                                           "Pim.RobotBoxMenu", button);
        }
        objects += "," + TriggerObject("ShowButton", "Menu", "Pim.RobotBoxMenu", "SetCurrentModel",
                                       "true");
        roots = LoadScene(R"({"objects": [)" + objects + "]}");
        return *engine::FindByName("Menu")->GetComponent<RobotBoxMenu>();
    }

    // Presses a button and runs one frame; the sound it made: "next", "previous", "inactive" or
    // "" for none.
    std::string Press(const std::string& button) {
        std::vector<float> before;
        for (const char* name : SOUNDS) {
            before.push_back(Clip(name).lastPlayed);
        }
        Step();
        Fire(button);
        std::string heard;
        for (std::size_t i = 0; i < SOUNDS.size(); ++i) {
            if (Clip(SOUNDS[i]).lastPlayed != before[i]) {
                heard += (heard.empty() ? "" : "+") + std::string(NAMES[i]);
            }
        }
        return heard;
    }
    // Which boxes are showing, as "01..." with '-' for hidden ones.
    static std::string Shown(const RobotBoxMenu& menu) {
        std::string text;
        for (int i = 0; i < menu.BoxesBuilt(); ++i) {
            const bool box = menu.BoxAt(i)->GetGameObject().ActiveSelf();
            const bool model = menu.ModelAt(i)->GetGameObject().ActiveInHierarchy();
            text += box && model ? static_cast<char>('0' + i) : '-';
        }
        return text;
    }
    static PlaySoundGroupEvent& BoxSounds(const RobotBoxMenu& menu, int box) {
        return *menu.BoxAt(box)->GetGameObject().GetComponentInChildren<PlaySoundGroupEvent>(
            engine::IncludeInactive::Yes);
    }
    static Audio::SoundClip& Clip(const char* name) {
        return engine::FindByName(name)->GetComponent<Audio::PlaySoundClip>()->Clip;
    }

    static constexpr std::array<const char*, 3> SOUNDS{"Next", "Previous", "Inactive"};
    static constexpr std::array<const char*, 3> NAMES{"next", "previous", "inactive"};
    engine::input::Input input;
    engine::ServiceInstall<engine::input::Input> installed{input};
    std::vector<engine::Ref<engine::GameObject>> roots;
};

// A new profile: five empty boxes, hidden until the workshop shows the first; "next" waits for a
// complete robot, then slides one box width in a second, the old box's neighbours showing on the
// way, and
// the robot in front goes to the rotator. Presses during the slide are refused.
TEST_F(RobotBoxes, ANewProfileStartsOnAnEmptyFirstBoxAndSlidesOnceItIsComplete) {
    RobotBoxMenu& menu = LoadMenu();
    ASSERT_EQ(menu.BoxesBuilt(), 5);
    EXPECT_EQ(menu.CurrentBox(), 0);
    EXPECT_EQ(menu.LastCompleteModel(), -1);
    EXPECT_EQ(Shown(menu), "-----");
    EXPECT_FALSE(BoxSounds(menu, 0).PlaySounds);
    Fire("ShowButton");
    EXPECT_EQ(Shown(menu), "0----");
    EXPECT_TRUE(BoxSounds(menu, 0).PlaySounds);
    for (int i = 1; i < 5; ++i) {
        EXPECT_NEAR(menu.BoxAt(i)->GetTransform().LocalPosition().x -
                        menu.BoxAt(i - 1)->GetTransform().LocalPosition().x,
                    2.4F, 1e-4F);
    }

    EXPECT_EQ(Press("NextBoxButton"), "inactive");
    EXPECT_EQ(Press("PrevBoxButton"), "inactive");
    RobotModel& first = *menu.CurrentModel();
    for (const char* part : {"mekko_robot1_head", "mekko_robot1_body", "mekko_robot1_legs"}) {
        first.LoadPart(part, engine::Color::White());
    }
    menu.ModelAt(1)->LoadPart("mekko_robot2_head", engine::Color::White());
    EXPECT_EQ(Press("NextBoxButton"), "next");
    EXPECT_TRUE(menu.Scrolling());
    EXPECT_EQ(menu.CurrentBox(), 1);
    EXPECT_EQ(Shown(menu), "01---");
    EXPECT_EQ(Press("NextBoxButton"), "inactive");
    EXPECT_EQ(Press("PrevBoxButton"), "inactive");
    Step();
    Step();
    Step();
    EXPECT_FALSE(menu.Scrolling());
    EXPECT_EQ(Shown(menu), "-1---");
    const engine::Transform& boxes = *menu.GetTransform().Find("Boxes");
    EXPECT_NEAR(boxes.LocalPosition().x, -2.4F, 1e-4F);
    const auto* rotator = engine::FindByName("Rotator")->GetComponent<RobotRotator>();
    EXPECT_TRUE(rotator->InputEnabled());

    // The robot in front hums, the one left behind is quiet, and so is its box.
    const RobotPart* legs = first.GetPart(RobotPart::PartType::Legs);
    const RobotPart* secondHead = menu.CurrentModel()->GetPart(RobotPart::PartType::Head);
    ASSERT_NE(secondHead, nullptr);
    EXPECT_TRUE(secondHead->SoundContainer->ActiveSelf());
    EXPECT_FALSE(legs->SoundContainer->ActiveSelf());
    EXPECT_TRUE(BoxSounds(menu, 1).PlaySounds);

    EXPECT_EQ(Press("PrevBoxButton"), "previous");
    for (int frame = 0; frame < 5; ++frame) {
        Step();
    }
    EXPECT_EQ(menu.CurrentBox(), 0);
    EXPECT_EQ(Shown(menu), "0----");
}

// Where "next" goes from the box the profile last showed, with the first three robots complete
// (or all five): on to the next box, or, on the last box, the "next" sound and no move.
TEST_F(RobotBoxes, NextFromEachBox) {
    struct Row {
        const char* name;
        int completeRobots;
        int lastOpen;
        const char* sound;
        int boxAfter;
    };
    const std::vector<Row> rows{
        {"third box of three complete", 3, 2, "next", 3},
        {"fourth box, itself empty", 3, 3, "inactive", 3},
        {"last box, all complete", 5, 4, "next", 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Users::User& user = Users::UserData::CurrentUser();
        user.BuiltRobots.assign(static_cast<std::size_t>(row.completeRobots), COMPLETE);
        user.LastOpenRobotBox = row.lastOpen;
        RobotBoxMenu& menu = LoadMenu();
        EXPECT_EQ(menu.CurrentBox(), row.lastOpen);
        EXPECT_EQ(menu.LastCompleteModel(), row.completeRobots - 1);
        EXPECT_EQ(Press("NextBoxButton"), row.sound);
        for (int frame = 0; frame < 5; ++frame) {
            Step();
        }
        EXPECT_EQ(menu.CurrentBox(), row.boxAfter);
        for (const engine::Ref<engine::GameObject>& root : roots) {
            if (root) {
                engine::DestroyImmediate(*root);
            }
        }
    }
}

// Closing the workshop saves every box: five blueprints, gaps as "" in opaque white, the box in
// front as the last open one, and everything reaches the store; a damaged last box falls back to
// the first.
TEST_F(RobotBoxes, SavingWritesEveryBoxIntoTheProfile) {
    Users::User& user = Users::UserData::CurrentUser();
    Blueprint gap = COMPLETE;
    gap.Body = "";
    user.BuiltRobots = {COMPLETE, gap};
    user.LastOpenRobotBox = 9;
    RobotBoxMenu& menu = LoadMenu();
    EXPECT_EQ(menu.CurrentBox(), 0);
    EXPECT_EQ(WarningCount(), 1U);
    ASSERT_EQ(menu.ModelAt(1)->GetPart(RobotPart::PartType::Body), nullptr);

    Fire("SaveRobotsButton");
    gap.BodyColor = engine::Color::White();
    const Blueprint empty{
        "", "", "", engine::Color::White(), engine::Color::White(), engine::Color::White()};
    EXPECT_EQ(user.BuiltRobots, (std::vector<Blueprint>{COMPLETE, gap, empty, empty, empty}));
    EXPECT_EQ(user.LastOpenRobotBox, 0);
    EXPECT_NE(Users::UserData::Backend().Get("User " + user.Id).find("\"LastOpenRobotBox\":0"),
              std::string::npos);
}

// A robot built and saved in the workshop is in its box after a restart: the store's entries,
// read afresh by a new run, rebuild the same parts in the same paint.
TEST_F(RobotBoxes, ASavedRobotIsInItsBoxAfterARestart) {
    RobotBoxMenu& before = LoadMenu();
    Fire("ShowButton");
    const engine::Color mint(0.5F, 1.0F, 0.75F);
    before.CurrentModel()->LoadPart("mekko_robot4_head", mint);
    before.CurrentModel()->LoadPart("mekko_robot3_body", engine::Color::Yellow());
    Fire("SaveRobotsButton");
    const Users::User& user = Users::UserData::CurrentUser();
    auto restarted = std::make_unique<Users::DictionaryBackend>();
    for (const std::string& key :
         {std::string("UserList"), std::string("CurrentUser"), "User " + user.Id}) {
        restarted->Set(key, Users::UserData::Backend().Get(key));
    }
    for (const engine::Ref<engine::GameObject>& root : roots) {
        engine::DestroyImmediate(*root);
    }
    Users::UserData::SetBackend(std::move(restarted));

    RobotBoxMenu& after = LoadMenu();
    Fire("ShowButton");
    const RobotModel& model = *after.CurrentModel();
    ASSERT_NE(model.GetPart(RobotPart::PartType::Head), nullptr);
    EXPECT_EQ(model.GetPart(RobotPart::PartType::Head)->PartId(), "mekko_robot4_head");
    EXPECT_EQ(model.GetPart(RobotPart::PartType::Head)->Color, mint);
    EXPECT_EQ(model.GetPart(RobotPart::PartType::Body)->Color, engine::Color::Yellow());
    EXPECT_EQ(model.GetPart(RobotPart::PartType::Legs), nullptr);
}

// The build manager brings a model back into the box in front: the box's own model goes, the new
// one stands where it was put, and the rotator takes it half a second later. With no model the
// box gets an empty one.
TEST_F(RobotBoxes, ReplacingTheCurrentModel) {
    RobotBoxMenu& menu = LoadMenu();
    Fire("ShowButton");
    const auto roots = LoadScene(R"({"objects": [{"name": "Flown",
        "transform": {"position": [0.5, 0.2, 0]}, "components": [{"type": "Pim.RobotModel"}]}]})");
    RobotModel& flown = *roots.at(0)->GetComponent<RobotModel>();
    const engine::Ref<RobotModel> old(*menu.CurrentModel());
    menu.ReplaceCurrentModel(&flown);
    Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(menu.CurrentModel(), &flown);
    EXPECT_NEAR(glm::distance(flown.GetTransform().Position(), glm::vec3(0.5F, 0.2F, 0.0F)), 0.0F,
                1e-5F);
    EXPECT_TRUE(flown.GetTransform().IsChildOf(menu.BoxAt(0)->GetTransform()));
    const auto* rotator = engine::FindByName("Rotator")->GetComponent<RobotRotator>();
    EXPECT_FALSE(rotator->InputEnabled());
    Step();
    Step();
    EXPECT_TRUE(rotator->InputEnabled());

    menu.ReplaceCurrentModel(nullptr);
    Step();
    ASSERT_NE(menu.CurrentModel(), nullptr);
    EXPECT_NE(menu.CurrentModel(), &flown);
    EXPECT_EQ(menu.CurrentModel()->GetTransform().Parent(), &menu.BoxAt(0)->ModelPlace());
}

// A finger on the robot swipes half the screen to the right: the robot turns towards -180
// degrees and springs back when the finger lifts. A finger that lands beside the robot does
// nothing.
TEST_F(RobotBoxes, SwipingTheRobotSpinsItAndItSpringsBack) {
    RobotBoxMenu& menu = LoadMenu();
    Fire("ShowButton");
    menu.ReplaceCurrentModel(menu.CurrentModel());
    for (int frame = 0; frame < 3; ++frame) {
        Step();
    }
    auto* rotator = engine::FindByName("Rotator")->GetComponent<RobotRotator>();
    ASSERT_TRUE(rotator->InputEnabled());
    rotator->SmoothTime = 0.01F;

    const glm::vec2 centre(640.0F, 360.0F);
    input.QueueTouchDown(0, centre);
    Step();
    EXPECT_TRUE(rotator->Rotating());
    input.QueueTouchMove(0, centre + glm::vec2(320.0F, 0.0F));
    Step();
    input.QueueTouchMove(0, centre + glm::vec2(640.0F, 0.0F));
    Step();
    Step();
    EXPECT_NEAR(rotator->CurrentAngle(), -180.0F, 1.0F);
    const glm::vec3 facing =
        menu.CurrentModel()->GetTransform().Rotation() * glm::vec3(0.0F, 0.0F, 1.0F);
    EXPECT_NEAR(facing.z, -1.0F, 0.02F);

    input.QueueTouchUp(0, centre + glm::vec2(640.0F, 0.0F));
    Step();
    Step();
    EXPECT_FALSE(rotator->Rotating());
    EXPECT_NEAR(rotator->CurrentAngle(), 0.0F, 1.0F);

    input.QueueTouchDown(0, glm::vec2(20.0F, 20.0F));
    Step();
    EXPECT_FALSE(rotator->Rotating());
    input.QueueTouchMove(0, glm::vec2(660.0F, 20.0F));
    Step();
    EXPECT_NEAR(rotator->CurrentAngle(), 0.0F, 1e-3F);
    input.QueueTouchUp(0, glm::vec2(660.0F, 20.0F));
    Step();
    // The paint wheel rested while the robot spun, and only then.
    EXPECT_EQ(engine::FindByName("Wheel")->GetComponent<PaintWheelRecorder>()->Story, "off on ");
}

}  // namespace
}  // namespace Pim::Robots::testing

namespace Pim::Robots::testing {
namespace {

// The rotator's touch area is its 3D collider, on only while the rotator takes input: a finger on
// the collider spins the robot, one beside it (inside the stand-in box a rotator without a
// collider would use) does not, and a rotator without input leaves its collider off.
TEST_F(RobotBoxes, TheRotatorsColliderIsItsTouchArea) {
    engine::physics3d::RegisterPhysics3DTypes(engine::TypeRegistry::Instance());
    const auto roots = LoadScene(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "engine.render.Camera", "OrthographicSize": 2}]},
      {"name": "Robot"},
      {"name": "Spinner", "components": [
        {"type": "engine.physics3d.BoxCollider", "Size": [0.5, 0.5, 0.5]},
        {"type": "Pim.RobotRotator", "TouchAreaSize": [4, 4, 4]}]}]})");
    auto* rotator = engine::FindByName("Spinner")->GetComponent<RobotRotator>();
    auto* collider = engine::FindByName("Spinner")->GetComponent<engine::physics3d::Collider>();
    rotator->SetTarget(engine::FindByName("Robot")->GetTransform());
    Step();
    EXPECT_FALSE(collider->Enabled()) << "input starts off, and the collider with it";

    rotator->SetInputEnabled(true);
    EXPECT_TRUE(collider->Enabled());
    const glm::vec2 centre(640.0F, 360.0F);
    struct Touch {
        const char* Where;
        glm::vec2 At;
        bool Spins;
    };
    // 180 pixels a metre: the collider covers 45 pixels either side of the centre.
    for (const Touch touch : {Touch{"on the collider", centre + glm::vec2(30.0F, 0.0F), true},
                              Touch{"beside it", centre + glm::vec2(120.0F, 0.0F), false}}) {
        SCOPED_TRACE(touch.Where);
        input.QueueTouchDown(0, touch.At);
        Step();
        EXPECT_EQ(rotator->Rotating(), touch.Spins);
        input.QueueTouchUp(0, touch.At);
        Step();
        Step();
    }
    rotator->SetInputEnabled(false);
    EXPECT_FALSE(collider->Enabled());
}

}  // namespace
}  // namespace Pim::Robots::testing
