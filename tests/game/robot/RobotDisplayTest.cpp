#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/robot/RobotDisplay.h"
#include "game/robot/RobotModel.h"
#include "game/users/UserData.h"
#include "tests/game/robot/RobotFixture.h"

namespace Pim::Robots::testing {
namespace {

using Blueprint = Users::User::RobotBlueprint;

Blueprint Robot(const std::string& number, bool withBody = true) {
    const std::string prefix = "mekko_robot" + number + "_";
    return {prefix + "head",      withBody ? prefix + "body" : " ", prefix + "legs",
            engine::Color::Red(), engine::Color::Green(),           engine::Color::Blue()};
}

// The finale: a display of three boxes, each with a trigger standing in for the character who
// reaches it, and counters on the display's events.
class RobotDisplays : public RobotFixture {
protected:
    RobotDisplay& LoadDisplay() {
        std::string boxes;
        std::string refs;
        std::string triggers;
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Box" + std::to_string(i);
            boxes += std::string(i == 0 ? "" : ",") + R"({"name": ")" + name +
                     R"(", "components": [{"type": "Pim.RobotDisplayBox",
                        "OnRobotReleased": [{"Target": {"ref": "BoxReleases"},
                          "Component": "Test.CallCounter", "Method": "Call"}]}]})";
            refs += std::string(i == 0 ? "" : ",") + R"({"ref": "Display/)" + name +
                    R"(:Pim.RobotDisplayBox"})";
            triggers += "," + TriggerObject("Reach" + name, "Display/" + name,
                                            "Pim.RobotDisplayBox", "ReleaseRobot");
        }
        LoadScene(R"({"objects": [
          {"name": "Released", "components": [{"type": "Test.CallCounter"}]},
          {"name": "Finale", "components": [{"type": "Test.CallCounter"}]},
          {"name": "BoxReleases", "components": [{"type": "Test.CallCounter"}]},
          {"name": "Display", "components": [{"type": "Pim.RobotDisplay",
             "ModelPrefab": "RobotModel", "RobotContainers": [)" +
                  refs + R"(],
             "OnRobotReleased": [{"Target": {"ref": "Released"}, "Component": "Test.CallCounter",
                                  "Method": "Call"}],
             "OnFinalRobotReleased": [{"Target": {"ref": "Finale"},
                                       "Component": "Test.CallCounter", "Method": "Call"}]}],
           "children": [)" +
                  boxes + "]}" + triggers + "]}");
        Step();
        return *engine::FindByName("Display")->GetComponent<RobotDisplay>();
    }
    static int Calls(const char* counter) {
        return engine::FindByName(counter)->GetComponent<CallCounter>()->Calls;
    }
    static std::string Heads() {
        std::string text;
        for (int i = 0; i < 3; ++i) {
            auto* box =
                engine::FindByName("Box" + std::to_string(i))->GetComponent<RobotDisplayBox>();
            const RobotModel* model = box->Model();
            const RobotPart* head =
                model != nullptr ? model->GetPart(RobotPart::PartType::Head) : nullptr;
            text += (i == 0 ? "" : " ") + (head != nullptr ? head->PartId() : std::string("-"));
        }
        return text;
    }
};

// Complete robots fill the boxes in saved order and a robot with a gap takes none; every
// release is heard once, the last one also as the finale, and a box touched again stays quiet.
TEST_F(RobotDisplays, CompleteRobotsFillTheBoxesAndFlyAwayOnce) {
    Users::UserData::CurrentUser().BuiltRobots = {Robot("1"), Robot("2", false), Robot("3"),
                                                  Robot("4"), Robot("2")};
    RobotDisplay& display = LoadDisplay();
    EXPECT_EQ(display.RobotsShown(), 3);
    EXPECT_EQ(Heads(), "mekko_robot1_head mekko_robot3_head mekko_robot4_head");
    EXPECT_EQ(engine::FindByName("Box2")->GetComponent<RobotDisplayBox>()->DisplayIndex, 2);

    Fire("ReachBox1");
    Fire("ReachBox1");
    EXPECT_EQ(Calls("BoxReleases"), 1);
    EXPECT_EQ(Calls("Released"), 1);
    Fire("ReachBox0");
    EXPECT_EQ(Calls("Finale"), 0);
    Fire("ReachBox2");
    Fire("ReachBox2");
    EXPECT_EQ(Calls("Released"), 3);
    EXPECT_EQ(Calls("Finale"), 1);
}

// Fewer complete robots than boxes: the empty boxes release nothing.
TEST_F(RobotDisplays, AnEmptyBoxReleasesNothing) {
    Users::UserData::CurrentUser().BuiltRobots = {Robot("2")};
    RobotDisplay& display = LoadDisplay();
    EXPECT_EQ(display.RobotsShown(), 1);
    Fire("ReachBox1");
    EXPECT_EQ(Calls("Released"), 0);
    Fire("ReachBox0");
    EXPECT_EQ(Calls("Finale"), 1);
}

// The finale as a child plays it: a character falls into a display box's trigger and the robot
// flies away, once; a fixed collider that the box touches reaches nothing.
TEST_F(RobotDisplays, ACharacterFallingIntoTheBoxReleasesItsRobot) {
    engine::physics2d::RegisterPhysics2DTypes(engine::TypeRegistry::Instance());
    engine::physics2d::PhysicsWorld2D world(GetEngine());
    Users::UserData::CurrentUser().BuiltRobots = {Robot("3")};
    LoadScene(R"({"objects": [
      {"name": "Released", "components": [{"type": "Test.CallCounter"}]},
      {"name": "Display", "components": [{"type": "Pim.RobotDisplay", "ModelPrefab": "RobotModel",
         "RobotContainers": [{"ref": "Display/Box:Pim.RobotDisplayBox"}],
         "OnFinalRobotReleased": [{"Target": {"ref": "Released"},
                                   "Component": "Test.CallCounter", "Method": "Call"}]}],
       "children": [{"name": "Box", "components": [
         {"type": "Pim.RobotDisplayBox"},
         {"type": "engine.physics2d.BoxCollider2D", "Size": [2, 2], "IsTrigger": true}]}]},
      {"name": "Shelf", "transform": {"position": [0, 0.9]}, "components": [
         {"type": "engine.physics2d.BoxCollider2D", "Size": [4, 0.2]}]},
      {"name": "Character", "transform": {"position": [3, 4]}, "components": [
         {"type": "engine.physics2d.Body2D"},
         {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.3}]}]})");
    Step();
    auto* box = engine::FindByName("Box")->GetComponent<RobotDisplayBox>();
    ASSERT_NE(box->Model(), nullptr);
    EXPECT_FALSE(box->Activated());

    // Beside the box it falls past, and the shelf lying across the box reaches nothing; put into
    // the box, it is heard within a second.
    for (int frame = 0; frame < 4; ++frame) {
        Step();
    }
    EXPECT_FALSE(box->Activated());
    engine::FindByName("Character")->GetTransform().SetPosition(glm::vec3(0.0F, -0.3F, 0.0F));
    for (int frame = 0; frame < 4 && !box->Activated(); ++frame) {
        Step();
    }
    EXPECT_TRUE(box->Activated());
    EXPECT_EQ(Calls("Released"), 1);
}

}  // namespace
}  // namespace Pim::Robots::testing
