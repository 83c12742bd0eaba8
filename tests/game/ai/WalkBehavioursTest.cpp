// The walking and turning behaviours on a small navigation mesh (a 12 x 12 m floor), as stories
// of frames: rambling stays near and ends on arrival, walking to a crate, following a moving
// target, turning to face a target, and the behaviours that have nowhere to go.

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/ai/CharacterAI.h"
#include "tests/game/ai/AIFixture.h"

namespace Pim::AI {
namespace {

using ::testing::ElementsAre;

// Fixture for the walking tests. Navigation is set up in the constructor, ahead of any scene,
// because each test loads its own through LoadWalker and then compares the current state and
// position after a number of frames.
class Walks : public testing::AIFixture {
public:
    Walks() { UseNavigation(); }

    // The floor, a crate at (4, 0, 0) and Tumbo at the origin with an agent, idling two frames
    // before `first` of `chain`; the chain's last behaviour leads to Done.
    void LoadWalker(const std::string& first, const std::string& chain) {
        // `chain` is a comma-separated list of state objects. It must not be empty or end in a
        // comma, because Done is appended after one. `first` must name a state in it. The floor is
        // centred at y = -0.5 and scaled to a height of 1, which puts its top at y = 0, where
        // Tumbo and the crate stand.
        Load(R"({"name": "Floor", "transform": {"position": [0, -0.5, 0], "scale": [12, 1, 12]},
          "components": [{"type": "engine.nav.NavMeshSurface"}]},
          {"name": "Crate", "tag": "Crate", "transform": {"position": [4, 0, 0],
                                                          "rotation": [0, 90, 0]}},
          {"name": "Tumbo", "components": [
            {"type": "engine.nav.NavMeshAgent", "Speed": 2, "AngularSpeed": 180},
            {"type": "Pim.AI.CharacterAI", "DefaultState": {"ref": "Tumbo/Idle"}}],
           "children": [{"name": "Idle", "components": [{"type": "Test.Hold", "Frames": 2,
             "Transitions": [{"NextState": {"ref": "Tumbo/Idle/)" +
             first + R"("}}]}], "children": [)" + chain + R"(,
             {"name": "Done", "components": [{"type": "Test.Hold"}]}]}]})");
    }
    glm::vec3 Where() { return Object("Tumbo").GetTransform().Position(); }
    std::string Doing() {
        AIBehaviour* state = Get<CharacterAI>("Tumbo").CurrentState();
        return state != nullptr ? std::string(state->ObjectName()) : "";
    }
};

// The transition is appended after a comma, so `fields` needs at least one field. The caller still
// has to close the component's brace.
std::string ThenDone(const std::string& fields) {
    return fields + R"(, "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Done"}}])";
}

TEST_F(Walks, RambleWalksToANearbyMeshPointAndEndsOnArrival) {
    LoadWalker("Ramble", R"({"name": "Ramble", "components": [{"type": "Pim.AI.Ramble", )" +
                             ThenDone(R"("Distance": 3, "Tolerance": 0.25)") + "}]}");
    const glm::vec3 start = Where();
    Step(5);
    ASSERT_EQ(Doing(), "Ramble");
    auto& agent = Get<engine::nav::NavMeshAgent>("Tumbo");
    EXPECT_TRUE(agent.HasPath());
    EXPECT_TRUE(agent.UpdateRotation) << "the walk lets the agent turn the character";
    // Copied while the walk is still going on, because the arrival is checked against it later,
    // when the agent may no longer have this destination.
    const glm::vec3 goal = agent.Destination();
    EXPECT_LE(glm::distance(glm::vec2(goal.x, goal.z), glm::vec2(start.x, start.z)), 3.0F + 1e-3F);
    // At 2 m/s, 200 frames of 0.02 s allow 8 m, well beyond the 3 m a ramble may cover in a
    // straight line.
    Step(200);
    EXPECT_EQ(Doing(), "Done");
    // The tolerance of 0.25 plus the 0.04 m walked in one frame gives 0.29.
    EXPECT_LE(glm::distance(Where(), goal), 0.3F);
}

TEST_F(Walks, MoveToTransformWalksToTheHandedTargetWithinItsTolerance) {
    LoadWalker("Pick", R"({"name": "Pick", "components": [{"type": "Pim.AI.TargetTag",
        "Tag": "Crate", "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Go"}}]}]},
      {"name": "Go", "components": [{"type": "Pim.AI.MoveToTransform", )" +
                           ThenDone(R"("Tolerance": 0.5)") + "}]}");
    Watch("Tumbo");
    int frames = 0;
    // Stepping one frame at a time measures the position right at the arrival. Stopping 0.5 m
    // short of the crate leaves 3.5 m, about 88 frames at full speed, so 300 is only a guard
    // against never arriving.
    while (Doing() != "Done" && frames < 300) {
        Step(1);
        ++frames;
    }
    ASSERT_EQ(Doing(), "Done");
    EXPECT_LE(glm::distance(Where(), glm::vec3(4, 0, 0)), 0.5F + 0.1F)
        << "within the tolerance, give or take the frame it takes to notice";
    EXPECT_GT(glm::distance(Where(), glm::vec3(4, 0, 0)), 0.3F) << "not walked all the way";
    // The crate is handed through every state, so it is still the state object in Done.
    EXPECT_THAT(TakeStory(), ElementsAre(::testing::HasSubstr("Pick [Crate]"),
                                         ::testing::HasSubstr("Go [Crate]"),
                                         ::testing::HasSubstr("Done [Crate]")));
}

TEST_F(Walks, MoveToTransformWithNowhereToGoCancelsBackToTheDefault) {
    // Go comes first with no Pick before it, so it starts without a state object to walk to.
    LoadWalker("Go", R"({"name": "Go", "components": [{"type": "Pim.AI.MoveToTransform", )" +
                         ThenDone(R"("Tolerance": 0.5)") + "}]}");
    Watch("Tumbo");
    Step(4);
    EXPECT_THAT(TakeStory(), ElementsAre("frame 2: Tumbo -> Go", ::testing::EndsWith("reset"),
                                         ::testing::EndsWith("Tumbo -> Idle")));
    // Having no target is an ordinary outcome here, so the cancel must not be logged.
    EXPECT_EQ(WarningCount() + ErrorCount(), 0U);
}

TEST_F(Walks, FollowTransformKeepsUpWithAMovingTargetAndRestsNearIt) {
    LoadWalker("Follow", R"({"name": "Follow", "components": [{"type": "Pim.AI.FollowTransform",
        "Follow": {"ref": "Crate"}, "StartFollowDistance": 1.5, "StopFollowDistance": 0.75}]})");
    // Four seconds at 2 m/s are plenty for the 3.25 m up to the stop distance.
    Step(200);
    EXPECT_EQ(Doing(), "Follow") << "following never ends by itself";
    EXPECT_LE(glm::distance(Where(), glm::vec3(4, 0, 0)), 1.5F);
    // The crate jumps about 7 m from where Tumbo rests, far beyond StartFollowDistance, so
    // following has to set in again. The 1.5 bound is that same distance, within which Tumbo may
    // stand still.
    Object("Crate").GetTransform().SetPosition({-3.0F, 0.0F, 3.0F});
    Step(300);
    EXPECT_LE(glm::distance(Where(), glm::vec3(-3, 0, 3)), 1.5F);
    EXPECT_FALSE(Get<engine::nav::NavMeshAgent>("Tumbo").HasPath()) << "resting near it";
}

TEST_F(Walks, TurningFacesTheTargetAtTheAgentsAngularSpeed) {
    struct Row {
        std::string name;
        std::string behaviour;
        glm::vec3 facing;
        // Frames into the turn at which it still goes on: 90 degrees at 180 a second take 25
        // frames of 0.02 s, after two of idling.
        int frames;
    };
    // Both rows expect +x for different reasons: the crate lies at +x from Tumbo, and its own 90
    // degree rotation about y turns +z into +x.
    const std::vector<Row> rows = {
        {"LookAt the crate, a quarter turn to +x", R"("type": "Pim.AI.LookAt")", {1, 0, 0}, 20},
        {"LookInDirection of the crate's rotation",
         R"("type": "Pim.AI.LookInDirection")",
         {1, 0, 0},
         20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearScene();
        LoadWalker("Pick",
                   R"({"name": "Pick", "components": [{"type": "Pim.AI.TargetTag",
          "Tag": "Crate", "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Turn"}}]}]},
          {"name": "Turn", "components": [{)" +
                       row.behaviour +
                       R"(, "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Done"}}]}]})");
        // The turn advances 3.6 degrees a frame, so by frame 20 it cannot have covered 90. The ten
        // frames after that bring the total to 30, past the 27 needed for idling and turning.
        Step(row.frames);
        EXPECT_NE(Doing(), "Done") << "still turning";
        Step(10);
        EXPECT_EQ(Doing(), "Done");
        const glm::vec3 forward = Object("Tumbo").GetTransform().Forward();
        // The dot product of two unit vectors is the cosine of the angle between them, so this
        // allows up to 2.5 degrees of error.
        EXPECT_GT(glm::dot(forward, row.facing), std::cos(glm::radians(2.5F)));
    }
    // The last row's scene is still loaded after the loop, so this looks at the LookInDirection
    // run only.
    EXPECT_TRUE(Get<engine::nav::NavMeshAgent>("Tumbo").UpdateRotation)
        << "LookInDirection hands the turning back to the agent";
}

TEST_F(Walks, LookInDirectionWithoutATransformCancels) {
    LoadWalker("Turn", R"({"name": "Turn", "components": [{"type": "Pim.AI.LookInDirection", )" +
                           ThenDone(R"("Tolerance": 2)") + "}]}");
    Step(5);
    // Contains rather than an exact list, because the cancel leads back to Idle, which runs into
    // Turn again and may log the error more than once.
    EXPECT_THAT(LogSink().Messages(engine::LogLevel::Error),
                ::testing::Contains("[Turn:Pim.AI.LookInDirection] LookInDirection needs a "
                                    "transform to specify direction!"));
    EXPECT_NE(Doing(), "Done");
}

TEST_F(Walks, FlockMoveWithAGoalWithinToleranceEndsAfterOneStepWithoutMoving) {
    LoadWalker("Flock", R"({"name": "Flock", "components": [{"type": "Pim.AI.FlockMove", )" +
                            ThenDone(R"("Distance": 0.1, "DistanceStdDev": 0)") + "}]}");
    // The start is read after the first frame, so any shift made while the agent is being placed
    // does not count as walking.
    Step(1);
    const glm::vec3 start = Where();
    Step(5);
    EXPECT_EQ(Doing(), "Done");
    // One frame of walking at 2 m/s would cover 0.04 m, so this bound rules out even a single
    // step.
    EXPECT_NEAR(glm::distance(Where(), start), 0.0F, 1e-4F);
}

}  // namespace
}  // namespace Pim::AI
