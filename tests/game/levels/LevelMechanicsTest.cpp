// Level 2 as it ships: the crate rides the belt onto the button, the button opens the door on the
// ramp, the ball rolls through into the portal and drifts down out of the other one through the
// slow zone.

#include <cmath>
#include <string>

#include <glm/trigonometric.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Body2D.h"
#include "game/mechanics/Button.h"
#include "game/mechanics/ConveyorBelt.h"
#include "game/mechanics/Doors.h"
#include "game/mechanics/Lever.h"
#include "tests/game/levels/LevelContentFixture.h"

namespace Pim::Levels::testing {
namespace {

using LevelMechanics = LevelContentFixture;

TEST_F(LevelMechanics, LevelTwoRunsItsChainFromBeltToPortal) {
    GetEngine().Scenes().LoadSceneAsync("level2");
    Step(2);
    const auto* button = engine::FindObjectOfType<Button>();
    const auto* door = engine::FindObjectOfType<VerticalDoor>();
    engine::GameObject* ball = engine::FindByName("Ball");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(door, nullptr);
    ASSERT_NE(ball, nullptr);
    EXPECT_FALSE(door->IsOpened());
    const float doorX = door->GetTransform().Position().x;

    StepSeconds(1.0);
    EXPECT_FALSE(button->HasEverBeenActivated()) << "the crate is still on its way";
    EXPECT_LT(ball->GetTransform().Position().x, doorX - 0.4F) << "held back by the door";

    StepSeconds(2.0);
    EXPECT_TRUE(button->HasEverBeenActivated());
    EXPECT_TRUE(door->IsOpened());

    StepSeconds(4.0);
    const glm::vec3 at = ball->GetTransform().Position();
    EXPECT_GT(at.x, 5.5F) << "out of the far portal";
    EXPECT_LT(at.y, -2.0F) << "down on the ground";
    // The lever beside the belt rests on its side, so the belt still runs as it began.
    EXPECT_FALSE(engine::FindObjectOfType<Lever>()->IsOn());
    EXPECT_FLOAT_EQ(engine::FindObjectOfType<ConveyorBelt>()->Velocity, 1.2F);
    EXPECT_EQ(WarningCount(), 0U);
}

// A starting location puts a copy of its template where it stands and goes; one whose template
// is unknown is reported and stays.
TEST_F(LevelMechanics, AStartingLocationPlacesItsTemplateAndGoes) {
    const engine::SceneLoadResult result = engine::LoadSceneFromText(
        R"({"objects": [
  {"name": "Start", "transform": {"position": [3, 1]},
   "components": [{"type": "Pim.StartingLocation", "CharacterPrefab": "Crate"}]},
  {"name": "Nowhere", "components": [{"type": "Pim.StartingLocation",
                                      "CharacterPrefab": "NoSuchRobot"}]}]})",
        GetEngine().Scenes().ActiveScene(), engine::SceneLoadOptions{"scenes/start.scene.json"});
    ASSERT_TRUE(result.Parsed);
    const engine::Ref<engine::GameObject> start = engine::FindByName("Start");
    Step(2);
    EXPECT_FALSE(start);
    engine::GameObject* crate = engine::FindByName("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_FLOAT_EQ(crate->GetTransform().Position().x, 3.0F);
    EXPECT_FLOAT_EQ(crate->GetTransform().Position().y, 1.0F);
    EXPECT_NE(engine::FindByName("Nowhere"), nullptr);
    EXPECT_THAT(Warnings(), ::testing::Contains("[Nowhere:Pim.StartingLocation] No character "
                                                "template 'NoSuchRobot' to place"));
}

// The pieces' templates as levels place them: a swing door turns its leaf up out of the way on
// the side it opens to and back down when closed, and a belt's rollers turn the way its surface
// runs, both of them, although the left roller is the right one mirrored.
TEST_F(LevelMechanics, SwingDoorsSwingToTheirSideAndBack) {
    const engine::SceneLoadResult result = engine::LoadSceneFromText(
        R"({"objects": [
  {"template": "SwingDoor", "name": "Right", "transform": {"position": [0, 0]}},
  {"template": "SwingDoor", "name": "Left", "transform": {"position": [5, 0]},
   "components": [{"type": "Pim.SwingDoor", "OpensToTheRight": false}]}]})",
        GetEngine().Scenes().ActiveScene(),
        engine::SceneLoadOptions{"scenes/doors.scene.json", &content->Catalogue()});
    ASSERT_TRUE(result.Parsed);
    Step(2);
    struct Row {
        const char* door;
        float openAngle;  // the hinge's turn once open, degrees
        float leafX;      // where the leaf's middle is then, beside the hinge
    };
    const Row rows[] = {{"Right", 90.0F, 1.3F}, {"Left", -90.0F, 3.7F}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.door);
        engine::GameObject* root = engine::FindByName(row.door);
        ASSERT_NE(root, nullptr);
        auto* door = root->GetComponent<SwingDoor>();
        const engine::Transform* hinge = root->GetTransform().Find("Hinge");
        ASSERT_NE(hinge, nullptr);
        const engine::Transform& leaf = hinge->GetChild(0);
        // The hinge's turn in -180..180 degrees.
        const auto turn = [hinge] { return std::remainder(hinge->LocalEulerAngles().z, 360.0F); };
        EXPECT_NEAR(leaf.Position().y, 1.3F, 1e-4F) << "shut, hanging from the hinge";

        door->OpenDoor();
        StepSeconds(0.4);
        const float halfway = turn();
        EXPECT_GT(halfway * row.openAngle, 0.0F) << "on its way to its own side";
        EXPECT_LT(std::abs(halfway), 89.0F);
        StepSeconds(1.0);
        EXPECT_NEAR(turn(), row.openAngle, 0.01F);
        EXPECT_NEAR(leaf.Position().x, row.leafX, 0.01F);
        EXPECT_NEAR(leaf.Position().y, 2.6F, 0.01F) << "up at the hinge's height";
        const auto* body = hinge->GetGameObject().GetComponent<engine::physics2d::Body2D>();
        EXPECT_NEAR(std::remainder(body->Rotation(), 360.0F), row.openAngle, 0.01F)
            << "the body turns with it";

        door->SetDoorOpen(false);
        StepSeconds(1.2);
        EXPECT_NEAR(turn(), 0.0F, 0.01F);
        EXPECT_NEAR(leaf.Position().y, 1.3F, 0.01F);
    }
    EXPECT_EQ(WarningCount(), 0U);
}

TEST_F(LevelMechanics, BeltRollersTurnWithTheBelt) {
    const engine::SceneLoadResult result = engine::LoadSceneFromText(
        R"({"objects": [{"template": "Belt", "name": "Belt"}]})",
        GetEngine().Scenes().ActiveScene(),
        engine::SceneLoadOptions{"scenes/belt.scene.json", &content->Catalogue()});
    ASSERT_TRUE(result.Parsed);
    auto* belt = engine::FindObjectOfType<ConveyorBelt>();
    ASSERT_NE(belt, nullptr);
    // The direction a roller's spokes point in the world, degrees counter-clockwise.
    const auto spokes = [](const char* end) {
        const engine::Transform& spoke =
            *engine::FindByName("Belt")->GetTransform().Find(std::string(end) + "/Roller/Spokes");
        const glm::vec3 tip =
            spoke.TransformPoint({0.2F, 0.0F, 0.0F}) - spoke.TransformPoint({0.0F, 0.0F, 0.0F});
        return glm::degrees(std::atan2(tip.y, tip.x));
    };
    // How far each roller turns over `seconds`, counter-clockwise (the spokes look the same
    // after half a turn, so the steps stay well short of that).
    const auto turned = [&](const char* end, double seconds) {
        const float before = spokes(end);
        StepSeconds(seconds);
        return std::remainder(spokes(end) - before, 360.0F);
    };
    Step(2);
    for (const char* end : {"LeftEnd", "RightEnd"}) {
        SCOPED_TRACE(end);
        EXPECT_LT(turned(end, 0.1), -20.0F) << "a belt running right turns its rollers clockwise";
    }
    belt->Stop();
    Step(2);
    for (const char* end : {"LeftEnd", "RightEnd"}) {
        SCOPED_TRACE(end);
        EXPECT_NEAR(turned(end, 0.1), 0.0F, 0.01F) << "stopped";
    }
    belt->Resume();
    belt->Reverse();
    Step(2);
    for (const char* end : {"LeftEnd", "RightEnd"}) {
        SCOPED_TRACE(end);
        EXPECT_GT(turned(end, 0.1), 20.0F) << "running left, counter-clockwise";
    }
    EXPECT_EQ(WarningCount(), 0U);
}

}  // namespace
}  // namespace Pim::Levels::testing
