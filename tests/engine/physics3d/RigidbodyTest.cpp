// 3D rigid bodies as stories of fixed steps (0.02 s each): falling and landing, content fields,
// kinematic bodies, frozen axes, forces, drag, and transforms moved by code.
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/physics3d/BoxCollider.h"
#include "tests/engine/physics3d/BodyFixture.h"

namespace engine::physics3d::testing {
namespace {

constexpr float G = 9.81F;

// A 1 m box with a body; `body` is extra JSON for the Rigidbody, `y` its height.
std::string BoxBody(const std::string& name, float y, const std::string& body = "",
                    float x = 0.0F) {
    return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(, 0]}, "components": [{"type": "engine.physics3d.Rigidbody")" +
           (body.empty() ? "" : ", " + body) + R"(}, {"type": "engine.physics3d.BoxCollider"}]})";
}

using RigidbodyTest = BodyFixture;

TEST_F(RigidbodyTest, ABoxFallsFreelyLandsOnTheFloorAndFallsAsleepThere) {
    Load(FLOOR + "," + BoxBody("Box", 3.0F));
    Rigidbody& box = Body("Box");
    EXPECT_EQ(box.World(), &World());
    EXPECT_EQ(box.ColliderCount(), 1U);

    // Half a second of free fall: the transform follows the body after every step.
    Step(25);
    const float t = 25 * static_cast<float>(STEP);
    EXPECT_NEAR(box.Velocity().y, -G * t, 1e-3F);
    EXPECT_NEAR(Position("Box").y, 3.0F - 0.5F * G * t * t, 0.05F);
    EXPECT_FLOAT_EQ(Position("Box").x, 0.0F);

    // On the floor it comes to rest with its bottom on the floor's top.
    Step(50);
    EXPECT_NEAR(Position("Box").y, 0.5F, 0.02F);
    EXPECT_NEAR(glm::length(box.Velocity()), 0.0F, 0.05F);
    EXPECT_FALSE(box.IsSleeping());
    ASSERT_TRUE(StepUntil([&] { return box.IsSleeping(); }, 300));
    const glm::vec3 asleep = Position("Box");

    // Asleep it stays put; a push wakes it.
    Step(10);
    EXPECT_EQ(Position("Box"), asleep);
    box.AddForce({0.0F, 500.0F, 0.0F});
    EXPECT_FALSE(box.IsSleeping());
    Step();
    EXPECT_GT(Position("Box").y, asleep.y);
}

TEST_F(RigidbodyTest, EveryFieldComesFromSceneJson) {
    Load(BoxBody("Box", 1.0F,
                 R"("Mass": 3, "IsKinematic": true, "UseGravity": false, "Drag": 0.5,
                    "AngularDrag": 2, "Constraints": 84, "AllowSleep": false)") +
         "," +
         BoxBody("Named", 1.0F,
                 R"("Constraints": "FreezeRotationX", "Velocity": [1, 2, 3],
                    "AngularVelocity": [0, 1, 0])",
                 5.0F));
    EXPECT_TRUE(Warnings().empty()) << ::testing::PrintToString(Warnings());
    const Rigidbody& box = Body("Box");
    EXPECT_FLOAT_EQ(box.Mass(), 3.0F);
    EXPECT_TRUE(box.IsKinematic());
    EXPECT_FALSE(box.UseGravity());
    EXPECT_FLOAT_EQ(box.Drag(), 0.5F);
    EXPECT_FLOAT_EQ(box.AngularDrag(), 2.0F);
    EXPECT_FALSE(box.AllowSleep());
    // 84: the vertical position and the turns about x and z.
    EXPECT_EQ(box.Constraints(), RigidbodyConstraints::FreezePositionY |
                                     RigidbodyConstraints::FreezeRotationX |
                                     RigidbodyConstraints::FreezeRotationZ);
    EXPECT_TRUE(box.FreezesRotationAbout(0));
    EXPECT_FALSE(box.FreezesRotationAbout(1));
    EXPECT_TRUE(box.FreezesRotationAbout(2));

    const Rigidbody& named = Body("Named");
    EXPECT_EQ(named.Constraints(), RigidbodyConstraints::FreezeRotationX);
    EXPECT_EQ(named.Velocity(), glm::vec3(1.0F, 2.0F, 3.0F));
    EXPECT_EQ(named.AngularVelocity(), glm::vec3(0.0F, 1.0F, 0.0F));
}

TEST_F(RigidbodyTest, ValuesABodyCannotTakeAreRefusedWithAWarningAndTheOldOnesKept) {
    Load(BoxBody("Box", 1.0F, R"("UseGravity": false)"));
    Rigidbody& box = Body("Box");
    struct Row {
        const char* name;
        void (*act)(Rigidbody&);
    };
    const Row rows[] = {
        {"zero mass", [](Rigidbody& b) { b.SetMass(0.0F); }},
        {"negative mass", [](Rigidbody& b) { b.SetMass(-2.0F); }},
        {"NaN mass", [](Rigidbody& b) { b.SetMass(std::nanf("")); }},
        {"negative drag", [](Rigidbody& b) { b.SetDrag(-1.0F); }},
        {"infinite angular drag", [](Rigidbody& b) { b.SetAngularDrag(INFINITY); }},
        {"NaN velocity",
         [](Rigidbody& b) {
             b.SetVelocity({std::nanf(""), 0, 0});
         }},
        {"NaN force",
         [](Rigidbody& b) {
             b.AddForce({0, INFINITY, 0});
         }},
        {"zero rotation", [](Rigidbody& b) { b.SetRotation(glm::quat(0, 0, 0, 0)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogSink().Clear();
        row.act(box);
        EXPECT_EQ(LogSink().Count(LogLevel::Warning), 1U);
    }
    EXPECT_FLOAT_EQ(box.Mass(), 1.0F);
    EXPECT_FLOAT_EQ(box.Drag(), 0.0F);
    EXPECT_FLOAT_EQ(box.AngularDrag(), 0.05F);
    Step();
    EXPECT_EQ(box.Velocity(), glm::vec3(0.0F));
    EXPECT_EQ(Position("Box"), glm::vec3(0.0F, 1.0F, 0.0F));
}

TEST_F(RigidbodyTest, EachForceModeChangesTheVelocityAsItsUnitsSay) {
    // A 2 kg body without gravity, pushed once with 10 of each mode's unit.
    struct Row {
        ForceMode mode;
        float expected;  // metres per second after one 0.02 s step
    };
    const Row rows[] = {
        {ForceMode::Force, 10.0F / 2.0F * 0.02F},
        {ForceMode::Acceleration, 10.0F * 0.02F},
        {ForceMode::Impulse, 10.0F / 2.0F},
        {ForceMode::VelocityChange, 10.0F},
    };
    int i = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(i);
        const std::string name = "Box" + std::to_string(i++);
        Load(BoxBody(name, 10.0F, R"("Mass": 2, "UseGravity": false)", 5.0F * i));
        Body(name).AddForce({10.0F, 0.0F, 0.0F}, row.mode);
        Step();
        EXPECT_NEAR(Body(name).Velocity().x, row.expected, 1e-4F);
        // A force is spent in its step; the body then coasts.
        Step();
        EXPECT_NEAR(Body(name).Velocity().x, row.expected, 1e-4F);
    }
}

TEST_F(RigidbodyTest, DragSlowsABodyByTheStepLengthTimesDragEachStep) {
    Load(BoxBody("Box", 10.0F, R"("UseGravity": false, "Drag": 2, "Velocity": [4, 0, 0])"));
    Step(10);
    EXPECT_NEAR(Body("Box").Velocity().x, 4.0F / std::pow(1.0F + 0.02F * 2.0F, 10.0F), 1e-4F);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndLiftsWhatRestsOnIt) {
    // A kinematic platform with a box resting on it.
    Load(R"({"name": "Platform", "transform": {"position": [0, 0, 0]},
         "components": [{"type": "engine.physics3d.Rigidbody", "IsKinematic": true},
                        {"type": "engine.physics3d.BoxCollider", "Size": [4, 1, 4]}]},)" +
         BoxBody("Box", 1.0F, R"("AllowSleep": false)"));
    Rigidbody& platform = Body("Platform");
    Step(20);
    EXPECT_EQ(Position("Platform"), glm::vec3(0.0F));  // no gravity, not pushed down
    EXPECT_NEAR(Position("Box").y, 1.0F, 0.02F);
    platform.AddForce({0.0F, 1000.0F, 0.0F});  // forces do not move it
    Step();
    EXPECT_EQ(Position("Platform"), glm::vec3(0.0F));

    // Raised by code 1 cm a step for a second: the box rides up with it.
    for (int frame = 1; frame <= 50; ++frame) {
        Object("Platform").GetTransform().SetPosition({0.0F, 0.01F * frame, 0.0F});
        Step();
    }
    EXPECT_NEAR(Position("Platform").y, 0.5F, 1e-5F);
    EXPECT_NEAR(Position("Box").y, 1.5F, 0.03F);
    EXPECT_NEAR(platform.Position().y, 0.5F, 1e-5F);

    // MovePosition sweeps there in the next step and puts the transform there too.
    platform.MovePosition({0.0F, 0.6F, 0.0F});
    Step();
    EXPECT_NEAR(Position("Platform").y, 0.6F, 1e-5F);
}

TEST_F(RigidbodyTest, AKinematicPusherShovesADynamicBoxAlong) {
    Load(FLOOR + "," +
         R"({"name": "Pusher", "transform": {"position": [-2, 0.5, 0]},
         "components": [{"type": "engine.physics3d.Rigidbody", "IsKinematic": true},
                        {"type": "engine.physics3d.BoxCollider"}]},)" +
         BoxBody("Box", 0.5F));
    Step(10);
    const float start = Position("Box").x;
    for (int frame = 1; frame <= 75; ++frame) {
        Body("Pusher").MovePosition({-2.0F + 0.04F * frame, 0.5F, 0.0F});
        Step();
    }
    // The pusher's front face ends at x = 1.5; the box is ahead of it.
    EXPECT_GT(Position("Box").x, start + 1.5F);
    EXPECT_GE(Position("Box").x, 1.5F + 0.5F - 0.05F);
}

TEST_F(RigidbodyTest, FrozenAxesHoldWhateverPushesTheBody) {
    Load(BoxBody("Slides", 10.0F, R"("UseGravity": false, "Constraints": "FreezePositionX")") +
         "," +
         BoxBody("Turns", 10.0F, R"("UseGravity": false, "Constraints": "FreezeRotation")", 5.0F) +
         "," + BoxBody("Free", 10.0F, R"("UseGravity": false)", 10.0F));
    for (const char* name : {"Slides", "Turns", "Free"}) {
        // Struck off its centre, sideways and up.
        const glm::vec3 at = Position(name) + glm::vec3(0.0F, 0.5F, 0.5F);
        Body(name).AddForceAtPosition({3.0F, 3.0F, 0.0F}, at, ForceMode::Impulse);
    }
    Step(25);
    EXPECT_FLOAT_EQ(Position("Slides").x, 0.0F);
    EXPECT_GT(Position("Slides").y, 10.5F);
    EXPECT_EQ(Object("Turns").GetTransform().Rotation(), glm::quat(1.0F, 0.0F, 0.0F, 0.0F));
    EXPECT_GT(Position("Turns").x, 5.5F);
    EXPECT_LT(Object("Free").GetTransform().Rotation().w, 0.99F);

    // Constraints set from code take effect at once.
    Body("Free").SetConstraints(RigidbodyConstraints::FreezeAll);
    const glm::vec3 held = Position("Free");
    Step(5);
    EXPECT_EQ(Position("Free"), held);
}

TEST_F(RigidbodyTest, MovingTheTransformByCodeTeleportsTheBodyWhichFallsOnFromThere) {
    Load(FLOOR + "," + BoxBody("Box", 0.5F));
    Step(30);
    Object("Box").GetTransform().SetPosition({3.0F, 4.0F, 0.0F});
    Step();
    EXPECT_NEAR(Position("Box").x, 3.0F, 1e-4F);
    EXPECT_NEAR(Position("Box").y, 4.0F, 0.01F);
    EXPECT_LT(Position("Box").y, 4.0F);
    ASSERT_TRUE(StepUntil([&] { return Position("Box").y < 0.6F; }, 100));

    // A body out of the world answers from its transform and takes no forces.
    Body("Box").SetEnabled(false);
    Body("Box").AddForce({0.0F, 100.0F, 0.0F}, ForceMode::VelocityChange);
    EXPECT_EQ(Body("Box").World(), nullptr);
    EXPECT_EQ(Body("Box").Position(), Position("Box"));
    const glm::vec3 left = Position("Box");
    Step(5);
    EXPECT_EQ(Position("Box"), left);
}

TEST_F(RigidbodyTest, CollidersBelowTheBodyMakeItsShapeAndLeaveItWhenDisabled) {
    // A body whose only collider is a wide plank on a child, 1 m below its origin.
    Load(FLOOR + "," + R"({"name": "Cart", "transform": {"position": [0, 3, 0]},
        "components": [{"type": "engine.physics3d.Rigidbody"}],
        "children": [{"name": "Plank", "transform": {"position": [0, -1, 0]},
            "components": [{"type": "engine.physics3d.BoxCollider", "Size": [3, 0.2, 3]}]}]})");
    Rigidbody& cart = Body("Cart");
    EXPECT_EQ(cart.ColliderCount(), 1U);
    EXPECT_EQ(Get<BoxCollider>("Plank").AttachedRigidbody(), &cart);
    Step(100);
    // The plank rests on the floor: its centre 0.1 m up, the cart's origin 1 m above that.
    EXPECT_NEAR(Position("Plank").y, 0.1F, 0.02F);
    EXPECT_NEAR(Position("Cart").y, 1.1F, 0.02F);

    // Without its collider the body falls through the floor; the plank stays put, fixed.
    Get<BoxCollider>("Plank").GetTransform().SetParent(nullptr);
    Get<BoxCollider>("Plank").SetEnabled(false);
    Get<BoxCollider>("Plank").SetEnabled(true);
    EXPECT_EQ(Get<BoxCollider>("Plank").AttachedRigidbody(), nullptr);
    EXPECT_EQ(cart.ColliderCount(), 0U);
    cart.WakeUp();
    Step(40);
    EXPECT_LT(Position("Cart").y, 0.0F);
    EXPECT_NEAR(Position("Plank").y, 0.1F, 0.02F);
}

TEST_F(RigidbodyTest, AWorldMadeAfterTheSceneTakesInItsBodiesAndJoints) {
    world.reset();
    Load(BoxBody("Box", 5.0F));
    Step(5);
    EXPECT_EQ(Position("Box").y, 5.0F);
    world = std::make_unique<PhysicsWorld>(GetEngine());
    EXPECT_EQ(World().BodyCount(), 1U);
    EXPECT_EQ(Body("Box").ColliderCount(), 1U);
    Step(5);
    EXPECT_LT(Position("Box").y, 5.0F);
}

}  // namespace
}  // namespace engine::physics3d::testing
