#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/audio/PlaySoundGroupEvent.h"
#include "game/robot/Robot.h"
#include "game/robot/RobotModel.h"
#include "game/robot/RobotPart.h"
#include "game/users/UserData.h"
#include "tests/game/robot/RobotFixture.h"
#include "tests/game/robot/RobotRig.h"

namespace Pim::Robots::testing {
namespace {

using PartType = RobotPart::PartType;

class Robots : public RobotFixture {
protected:
    // The buddy "Robot" (robot and model on one object) with triggers for its scene methods.
    Robot& LoadBuddy() {
        const std::string triggers =
            TriggerObject("SaveButton", "Robot", "Pim.Robot", "Save") + "," +
            TriggerObject("Wake", "Robot", "Pim.Robot", "EnableRobot") + "," +
            TriggerObject("Sleep", "Robot", "Pim.Robot", "DisableRobot") + "," +
            R"({"name": "Voice", "components": [{"type": "Pim.PlaySoundGroupEvent"}]})";
        const auto roots = LoadScene(RigScene(R"({"type": "Pim.Robot"})", triggers));
        return *roots.at(1)->GetComponent<Robot>();
    }
    static Users::User& Buddy(const std::string& head, const std::string& body,
                              const std::string& legs) {
        Users::User& user = Users::UserData::CurrentUser();
        user.BuddyHead = head;
        user.BuddyBody = body;
        user.BuddyLegs = legs;
        user.BuddyHeadColor = engine::Color::Red();
        user.BuddyBodyColor = engine::Color::Green();
        user.BuddyLegsColor = engine::Color::Blue();
        return user;
    }
};

// The buddy walks in built from the profile: parts at once, their sounds and IsEnabled one frame
// later; a part changed in the workshop reaches the profile and the store through "Save".
TEST_F(Robots, TheBuddyIsBuiltFromTheProfileAndSavedBack) {
    Users::User& user = Buddy("mekko_robot2_head", "mekko_robot1_body", "");
    Robot& robot = LoadBuddy();
    RobotModel* model = robot.Model();
    ASSERT_NE(model, nullptr);
    RobotPart* head = model->GetPart(PartType::Head);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->PartId(), "mekko_robot2_head");
    EXPECT_EQ(head->Color, engine::Color::Red());
    EXPECT_EQ(model->GetPart(PartType::Body)->Color, engine::Color::Green());
    EXPECT_EQ(model->GetPart(PartType::Legs), nullptr);
    ASSERT_EQ(Robot::Instances().size(), 1U);
    EXPECT_EQ(Robot::Instances()[0].Get(), &robot);
    EXPECT_FALSE(robot.IsEnabled());
    EXPECT_FALSE(head->SoundContainer->ActiveInHierarchy());

    Step();
    EXPECT_TRUE(robot.IsEnabled());
    EXPECT_TRUE(head->SoundContainer->ActiveInHierarchy());

    model->LoadPart("mekko_robot3_legs", engine::Color::Yellow());
    Fire("SaveButton");
    EXPECT_EQ(user.BuddyLegs, "mekko_robot3_legs");
    EXPECT_EQ(user.BuddyLegsColor, engine::Color::Yellow());
    EXPECT_EQ(user.BuddyHead, "mekko_robot2_head");
    EXPECT_NE(Users::UserData::Backend().Get("User " + user.Id).find("mekko_robot3_legs"),
              std::string::npos);

    robot.GetGameObject().SetActive(false);
    EXPECT_FALSE(robot.IsEnabled());
    EXPECT_TRUE(Robot::Instances().empty());
    EXPECT_EQ(ErrorCount() + WarningCount(), 0U);
}

// Scene events switch the robot's behaviour: its voice follows, and so does IsEnabled.
TEST_F(Robots, SceneEventsSwitchTheRobotOnAndOff) {
    Buddy("mekko_robot1_head", "mekko_robot1_body", "mekko_robot1_legs");
    Robot& robot = LoadBuddy();
    Step();
    Step();
    auto* voice = engine::FindByName("Voice")->GetComponent<PlaySoundGroupEvent>();
    ASSERT_TRUE(robot.IsEnabled());
    Fire("Sleep");
    EXPECT_FALSE(robot.IsEnabled());
    EXPECT_FALSE(voice->PlaySounds);
    Fire("Wake");
    EXPECT_TRUE(robot.IsEnabled());
    EXPECT_TRUE(voice->PlaySounds);
}

// A buddy slot naming a part the content no longer has is reported and left empty, and saving
// the buddy hands the profile the same identifier and colour back.
TEST_F(Robots, ABuddyPartThatNoLongerLoadsSurvivesASave) {
    Users::User& user = Buddy("mekko_robot1_head", "mekko_retired_body", "mekko_robot1_legs");
    Robot& robot = LoadBuddy();
    Step();
    EXPECT_EQ(robot.Model()->GetPart(PartType::Body), nullptr);
    EXPECT_EQ(ErrorCount(), 1U);
    Fire("SaveButton");
    EXPECT_EQ(user.BuddyBody, "mekko_retired_body");
    EXPECT_EQ(user.BuddyBodyColor, engine::Color::Green());
}

// The workshop hands the robot a finished model: the robot's old model loses its RobotModel (its
// object stays), and the new one becomes the robot's child where it stands.
TEST_F(Robots, ReplacingTheModelKeepsItsPoseAndRetiresTheOldOne) {
    Buddy("mekko_robot1_head", "", "");
    const auto roots = LoadScene(R"({"objects": [
      {"name": "Buddy", "transform": {"position": [2, 0, 0]},
       "components": [{"type": "Pim.Robot"}],
       "children": [{"name": "OldModel", "components": [{"type": "Pim.RobotModel",
          "TopBone": {"ref": "Buddy/OldModel/Top"}}], "children": [{"name": "Top"}]}]},
      {"name": "BoxModel", "transform": {"position": [5, 1, 0]},
       "components": [{"type": "Pim.RobotModel"}]}]})");
    Step();
    Robot& robot = *roots.at(0)->GetComponent<Robot>();
    engine::GameObject* oldModel = engine::FindByName("OldModel");
    ASSERT_EQ(robot.Model(), oldModel->GetComponent<RobotModel>());
    RobotModel& boxModel = *roots.at(1)->GetComponent<RobotModel>();

    robot.ReplaceModel(boxModel);
    Step();
    EXPECT_EQ(robot.Model(), &boxModel);
    EXPECT_EQ(boxModel.GetTransform().Parent(), &robot.GetTransform());
    EXPECT_EQ(boxModel.GetTransform().Position(), glm::vec3(5.0F, 1.0F, 0.0F));
    ASSERT_NE(engine::FindByName("OldModel"), nullptr);
    EXPECT_EQ(oldModel->GetComponent<RobotModel>(), nullptr);
}

}  // namespace
}  // namespace Pim::Robots::testing
