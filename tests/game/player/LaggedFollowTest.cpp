// The buddy trailing the player's robot, as stories of physics steps: its dead band, its lean and
// turn while it catches up, stepping out of the robot's hierarchy, hiding, and going away with
// the robot.

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ShapeRenderer.h"
#include "game/player/LaggedFollow.h"
#include "tests/game/player/PlayerFixture.h"

namespace Pim {
namespace {

using Buddy = testing::PlayerFixture;

// xOffset is both the half-width of the dead band and the distance kept behind the player; yOffset
// is added to the player's height.
const std::string PLAYER_AND_BUDDY = R"({"name": "Player"},
  {"name": "Buddy", "components": [
    {"type": "Pim.LaggedFollow", "Target": {"ref": "Player"}, "xOffset": 1, "yOffset": 0.5,
     "DampTime": 0.1},
    {"type": "engine.render.ShapeRenderer", "Shape": "Circle"}]})";

TEST_F(Buddy, WithinTheDeadBandItStaysAndBeyondItKeepsOneOffsetBehind) {
    Load(PLAYER_AND_BUDDY);
    auto& follow = Get<LaggedFollow>("Buddy");
    engine::Transform& player = Object("Player").GetTransform();
    struct Row {
        float playerX;
        float goalX;
    };
    // The rows share one scene, so each starts from the goal the last one left. At 0.5 the player
    // is within 1 of goal 0 and nothing moves; at 1.5 the goal is pulled to 1.5 - 1 = 0.5.
    for (const Row& row : std::vector<Row>{{0.0F, 0.0F}, {0.5F, 0.0F}, {1.5F, 0.5F}}) {
        SCOPED_TRACE(row.playerX);
        player.SetPosition({row.playerX, 0.0F, 0.0F});
        Step(1);
        EXPECT_FLOAT_EQ(follow.Goal().x, row.goalX);
        EXPECT_FLOAT_EQ(follow.Goal().y, 0.5F);
    }
}

TEST_F(Buddy, CatchingUpItLeansAndTurnsItsWayThenFacesTheCameraAtRest) {
    Load(PLAYER_AND_BUDDY);
    engine::Transform& buddy = Object("Buddy").GetTransform();
    Object("Player").GetTransform().SetPosition({10.0F, 0.0F, 0.0F});
    // Few enough steps that the buddy is still on its way; the lean and the turn show only while
    // it catches up.
    Step(15);
    const glm::vec3 right = buddy.Rotation() * glm::vec3(0.0F, 0.0F, 1.0F);
    EXPECT_LT(right.x, -0.5F) << "turned to its right side: forward points along -x";
    const glm::vec3 up = buddy.Rotation() * glm::vec3(0.0F, 1.0F, 0.0F);
    EXPECT_GT(up.x, 0.1F) << "leaning forward into the run";
    Step(100);
    EXPECT_NEAR(buddy.Position().x, 9.0F, 1e-3F);
    const glm::quat rest = buddy.Rotation();
    // A quaternion and its negative are the same rotation, so only the size of w counts; a size of
    // 1 means no rotation at all.
    EXPECT_NEAR(std::abs(rest.w), 1.0F, 1e-4F) << "at rest, upright and facing the camera";
}

TEST_F(Buddy, ItStepsOutOfTheRobotHidesWhenAskedAndGoesWithTheRobot) {
    Load(R"({"name": "Level", "children": [{"name": "Player", "children": [
      {"name": "Buddy", "components": [
        {"type": "Pim.LaggedFollow", "Target": {"ref": "Level/Player"}, "ShowBuddy": false},
        {"type": "engine.render.ShapeRenderer", "Shape": "Circle"}]}]}]})");
    // The buddy starts as a child of the player; one step is enough to move it up to the player's
    // own parent.
    Step(1);
    engine::GameObject& buddy = Object("Buddy");
    EXPECT_EQ(buddy.GetTransform().Parent(), &Object("Level").GetTransform());
    EXPECT_FALSE(buddy.GetComponent<engine::render::ShapeRenderer>()->Enabled());
    // From here on the buddy reference must not be used, since the object it names goes away
    // during these steps.
    Object("Player").SetActive(false);
    Step(2);
    // Inactive objects are searched too, so a null result means the buddy is gone and not merely
    // switched off.
    EXPECT_EQ(engine::FindByName("Buddy", engine::IncludeInactive::Yes), nullptr);
}

}  // namespace
}  // namespace Pim
