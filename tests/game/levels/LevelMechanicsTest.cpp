// Level 2 as it ships: the crate rides the belt onto the button, the button opens the door on the
// ramp, the ball rolls through into the portal and drifts down out of the other one through the
// slow zone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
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

}  // namespace
}  // namespace Pim::Levels::testing
