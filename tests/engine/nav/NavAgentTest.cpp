// Agents on a small floor, told as stories of fixed frames: walking to a destination and
// arriving, stopping short, braking on a reset, warping, standing off the mesh, a door closing in
// front of a walker, and a frozen clock.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Rotation.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "tests/engine/nav/NavFixture.h"

namespace engine::nav {
namespace {

using testing::ExpectNear;
using testing::NavFixture;

// A floor 12 long (x -6..6) and 4 wide, and one agent on its left end.
class NavAgent : public NavFixture {
public:
    NavAgent() {
        Load(Slab("Floor", {0, 0, 0}, {12, 0.2F, 4}));
        GameObject& walker = GameObject::Create("Walker");
        walker.GetTransform().SetPosition({-5, 0, 0});
        agent = &walker.AddComponent<NavMeshAgent>();
        agent->Speed = 2.0F;
        agent->Acceleration = 20.0F;
    }

    glm::vec3 Position() const { return agent->GetTransform().Position(); }

    NavMeshAgent* agent = nullptr;
};

TEST_F(NavAgent, WalksToItsDestinationAndArrives) {
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({3, 0, 0}));
    EXPECT_TRUE(agent->HasPath());
    EXPECT_NEAR(agent->RemainingDistance(), 8.0F, 0.2F) << "known before the first step";
    ExpectNear(agent->Destination(), glm::vec3(3, 0, 0), 0.15F);

    // One second: up to speed within a tenth, about two units along, facing the way.
    StepSeconds(1.0);
    EXPECT_NEAR(Position().x, -3.1F, 0.25F);
    EXPECT_NEAR(agent->CurrentSpeed(), 2.0F, 0.05F);
    ExpectNear(agent->Velocity(), glm::vec3(2, 0, 0), 0.1F);
    EXPECT_NEAR(agent->RemainingDistance(), 6.1F, 0.25F);
    EXPECT_LT(math::Angle(agent->GetTransform().Rotation(), math::LookRotation({1, 0, 0})), 1.0F);

    // Three more seconds: nearly there, slowing down.
    StepSeconds(3.0);
    EXPECT_LT(agent->RemainingDistance(), 0.6F);
    EXPECT_LT(agent->CurrentSpeed(), 2.0F);

    // And a while later at rest on the spot, the path kept.
    StepSeconds(2.0);
    ExpectNear(Position(), glm::vec3(3, 0, 0), 0.05F);
    EXPECT_LT(agent->RemainingDistance(), 0.05F);
    EXPECT_LT(agent->CurrentSpeed(), 0.05F);
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(WarningCount(), 0U);
}

TEST_F(NavAgent, StoppingDistanceStopsItShortAndResetPathBrakes) {
    agent->StoppingDistance = 2.0F;
    ASSERT_TRUE(agent->SetDestination({3, 0, 0}));
    StepSeconds(6.0);
    EXPECT_NEAR(Position().x, 1.0F, 0.4F) << "stopped about two short";
    EXPECT_LT(agent->CurrentSpeed(), 0.05F);
    EXPECT_NEAR(agent->RemainingDistance(), 2.0F, 0.4F);

    agent->StoppingDistance = 0.0F;
    ASSERT_TRUE(agent->SetDestination({-5, 0, 0}));
    StepSeconds(1.0);
    const float moving = Position().x;
    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0F);
    StepSeconds(1.0);
    EXPECT_LT(agent->CurrentSpeed(), 0.05F);
    EXPECT_NEAR(Position().x, moving, 0.4F) << "braked where it was";
}

TEST_F(NavAgent, WarpPutsItElsewhereOrRefusesWhereThereIsNoMesh) {
    ASSERT_TRUE(agent->SetDestination({3, 0, 0}));
    StepSeconds(0.5);

    EXPECT_TRUE(agent->Warp({4, 0.3F, 1}));
    ExpectNear(Position(), glm::vec3(4, 0, 1), 0.15F);
    EXPECT_FALSE(agent->HasPath()) << "the path is forgotten";
    StepSeconds(0.5);
    SCOPED_TRACE("and it stays");
    ExpectNear(Position(), glm::vec3(4, 0, 1), 0.15F);

    EXPECT_FALSE(agent->Warp({40, 0, 0}));
    ExpectNear(Position(), glm::vec3(4, 0, 1), 0.15F);
    EXPECT_TRUE(agent->IsOnNavMesh());
}

// Code that moves the object (an animation, a drag) takes the agent along.
TEST_F(NavAgent, ObjectMovedByOtherCodeTakesTheAgentAlongAndKeepsItsWay) {
    ASSERT_TRUE(agent->SetDestination({5, 0, 1}));
    Step();
    agent->GetTransform().SetPosition({2, 0, -1});
    Step();
    EXPECT_NEAR(Position().x, 2.0F, 0.1F) << "walks on from where it was put";
    EXPECT_TRUE(agent->HasPath());
    EXPECT_NEAR(agent->RemainingDistance(), glm::distance(glm::vec3(2, 0, -1), glm::vec3(5, 0, 1)),
                0.3F);
    StepSeconds(4.0);
    ExpectNear(Position(), glm::vec3(5, 0, 1), 0.1F);
}

// Off the mesh the agent refuses destinations, with a warning, and does not move; put on the
// mesh by other code it walks again.
TEST_F(NavAgent, OffTheMeshItRefusesUntilPutBackOn) {
    agent->GetTransform().SetPosition({30, 5, 0});
    Step();
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    EXPECT_EQ(WarningCount(), 1U);
    StepSeconds(0.5);
    ExpectNear(Position(), glm::vec3(30, 5, 0), 1e-4F);

    agent->GetTransform().SetPosition({0, 0.2F, 0});
    Step();
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({2, 0, 0}));
}

TEST_F(NavAgent, UnreachableDestinationIsRefusedWithNoPath) {
    Load(Slab("Island", {0, 0, 10}, {4, 0.2F, 4}));
    EXPECT_FALSE(agent->SetDestination({0, 0, 10}));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_FALSE(agent->SetDestination({0, 0, 100})) << "nowhere near the mesh";
    StepSeconds(0.5);
    ExpectNear(Position(), glm::vec3(-5, 0, 0), 0.05F);
    EXPECT_TRUE(agent->SetDestination({2, 0, 0})) << "the rest of the floor still works";
}

// A door shuts ahead of a walker: it does not walk through the closed box.
TEST_F(NavAgent, ObstacleClosingAheadKeepsTheWalkerOut) {
    GameObject& door = GameObject::Create("Door");
    auto& obstacle = door.AddComponent<NavMeshObstacle>();
    obstacle.Size = {0.5F, 1, 6};
    obstacle.SetEnabled(false);
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    StepSeconds(1.0);
    obstacle.SetEnabled(true);
    StepSeconds(5.0);
    EXPECT_LT(Position().x, -0.25F) << "still on its side of the door";
    obstacle.SetEnabled(false);
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    StepSeconds(6.0);
    ExpectNear(Position(), glm::vec3(5, 0, 0), 0.1F);
}

TEST_F(NavAgent, FrozenClockHoldsItAndTurningCanBeLeftToOthers) {
    agent->UpdateRotation = false;
    const glm::quat facing = agent->GetTransform().Rotation();
    ASSERT_TRUE(agent->SetDestination({3, 0, 0}));
    const glm::vec3 start = Position();
    GetEngine().Time().SetTimeScale(0.0);
    StepSeconds(1.0);
    ExpectNear(Position(), start, 1e-4F);
    GetEngine().Time().SetTimeScale(1.0);
    StepSeconds(1.0);
    EXPECT_GT(Position().x, -4.0F);
    EXPECT_LT(math::Angle(agent->GetTransform().Rotation(), facing), 1e-3F);
}

// Agent fields written in scene text, and an agent that starts in the air above the floor: it is
// put down on the floor below.
TEST_F(NavAgent, AgentFromSceneTextStandsOnTheFloor) {
    const auto roots = Load(R"({"name": "Robot", "transform": {"position": [0, 0.8, 1]},
        "components": [{"type": "engine.nav.NavMeshAgent", "Speed": 1.5, "AngularSpeed": 90,
                        "Acceleration": 4, "StoppingDistance": 0.5, "BaseOffset": 0.25,
                        "UpdateRotation": false}]})");
    auto* robot = roots[0]->GetComponent<NavMeshAgent>();
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(robot->Speed, 1.5F);
    EXPECT_EQ(robot->AngularSpeed, 90.0F);
    EXPECT_EQ(robot->Acceleration, 4.0F);
    EXPECT_EQ(robot->StoppingDistance, 0.5F);
    EXPECT_FALSE(robot->UpdateRotation);
    Step();
    EXPECT_TRUE(robot->IsOnNavMesh());
    ExpectNear(robot->GetTransform().Position(), glm::vec3(0, 0.25F, 1), 0.1F);
}

}  // namespace
}  // namespace engine::nav
