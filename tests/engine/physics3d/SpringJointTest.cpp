// Spring joints as stories of fixed steps: a body pulled to a point in the world, a drag handle
// moved by code with the body it drags following, slack within the distance range, and a
// connected body that goes away.
#include <string>

#include <glm/geometric.hpp>

#include "tests/engine/physics3d/BodyFixture.h"

namespace engine::physics3d::testing {
namespace {

using SpringJointTest = BodyFixture;

TEST_F(SpringJointTest, ABodyOnASpringToTheWorldIsPulledToTheAnchorAndSettlesThere) {
    // A weightless 1 kg ball 2 m to the right of a fixed point at the origin.
    Load(R"({"name": "Ball", "transform": {"position": [2, 0, 0]},
        "components": [{"type": "engine.physics3d.Rigidbody", "UseGravity": false,
                        "AllowSleep": false},
                       {"type": "engine.physics3d.SphereCollider", "Radius": 0.25},
                       {"type": "engine.physics3d.SpringJoint", "AutoConfigureConnectedAnchor": false,
                        "ConnectedAnchor": [0, 0, 0], "Spring": 40, "Damper": 8}]})");
    EXPECT_TRUE(Warnings().empty()) << ::testing::PrintToString(Warnings());
    SpringJoint& spring = Get<SpringJoint>("Ball");
    EXPECT_EQ(World().JointCount(), 1U);

    Step();
    // 40 N/m over 2 m, towards the anchor.
    EXPECT_NEAR(spring.LastForce().x, 80.0F, 1e-3F);
    EXPECT_LT(Position("Ball").x, 2.0F);
    float previous = Position("Ball").x;
    // Well damped: it closes in without overshooting far.
    for (int frame = 0; frame < 25; ++frame) {
        Step();
        EXPECT_LE(Position("Ball").x, previous + 1e-4F);
        previous = Position("Ball").x;
    }
    Step(200);
    EXPECT_NEAR(glm::length(Position("Ball")), 0.0F, 0.02F);
    EXPECT_NEAR(glm::length(Body("Ball").Velocity()), 0.0F, 0.02F);
}

TEST_F(SpringJointTest, ABodyFollowsADragHandleMovedByCodeAndHangsBelowItUnderGravity) {
    // The handle is a plain object with a spring to the robot; it starts where the robot is.
    Load(R"({"name": "Robot", "transform": {"position": [0, 1, 0]},
            "components": [{"type": "engine.physics3d.Rigidbody", "Mass": 2, "AllowSleep": false},
                           {"type": "engine.physics3d.BoxCollider"}]},
            {"name": "Handle", "transform": {"position": [0, 1, 0]},
            "components": [{"type": "engine.physics3d.SpringJoint",
                            "ConnectedBody": {"ref": "Robot"}, "Spring": 200, "Damper": 20}]})");
    SpringJoint& spring = Get<SpringJoint>("Handle");
    EXPECT_EQ(spring.ConnectedBody().Get(), &Body("Robot"));
    EXPECT_EQ(spring.ConnectedAnchor(), glm::vec3(0.0F));  // taken where the two met

    // The finger drags the handle up and to the side over a second.
    for (int frame = 1; frame <= 50; ++frame) {
        const float t = static_cast<float>(frame) / 50.0F;
        Object("Handle").GetTransform().SetPosition({2.0F * t, 1.0F + 2.0F * t, 0.0F});
        Step();
    }
    Step(150);
    // It hangs below the handle by its weight over the spring: 2 x 9.81 / 200 m.
    const glm::vec3 handle = Position("Handle");
    EXPECT_NEAR(Position("Robot").x, handle.x, 0.02F);
    EXPECT_NEAR(Position("Robot").y, handle.y - 2.0F * 9.81F / 200.0F, 0.02F);
    EXPECT_NEAR(spring.LastForce().y, 2.0F * 9.81F, 0.2F);

    // The robot goes: the spring is slack, not tied to the world.
    DestroyImmediate(Object("Robot"));
    Step();
    EXPECT_EQ(spring.ConnectedBody().Get(), nullptr);
    EXPECT_EQ(spring.LastForce(), glm::vec3(0.0F));
}

TEST_F(SpringJointTest, WithinItsDistanceRangeTheSpringIsSlack) {
    Load(R"({"name": "Ball", "transform": {"position": [0, 0, 0]},
        "components": [{"type": "engine.physics3d.Rigidbody", "UseGravity": false},
                       {"type": "engine.physics3d.SphereCollider"},
                       {"type": "engine.physics3d.SpringJoint", "AutoConfigureConnectedAnchor": false,
                        "ConnectedAnchor": [0, 3, 0], "MinDistance": 1, "MaxDistance": 2}]})");
    SpringJoint& spring = Get<SpringJoint>("Ball");
    // 3 m apart: 1 m past the longest, pulled together.
    Step();
    EXPECT_NEAR(spring.LastForce().y, -10.0F, 0.05F);  // on the connected end: towards the ball

    struct Row {
        float y;
        float force;  // on the connected end, along y
    };
    const Row rows[] = {{1.5F, 0.0F}, {1.0F, 0.0F}, {2.5F, 5.0F}, {-1.5F, -25.0F}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.y);
        Body("Ball").SetPosition({0.0F, row.y, 0.0F});
        Body("Ball").SetVelocity(glm::vec3(0.0F));
        Step();
        EXPECT_NEAR(spring.LastForce().y, row.force, 0.1F);
    }

    LogSink().Clear();
    spring.SetSpring(-1.0F);
    spring.SetMaxDistance(std::nanf(""));
    EXPECT_EQ(LogSink().Count(LogLevel::Warning), 2U);
    EXPECT_FLOAT_EQ(spring.Spring(), 10.0F);
    EXPECT_FLOAT_EQ(spring.MaxDistance(), 2.0F);
}

}  // namespace
}  // namespace engine::physics3d::testing
