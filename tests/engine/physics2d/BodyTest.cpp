// Bodies: their fields from scene text, the three body types, transforms that follow bodies and
// bodies that follow transforms moved by code, mass, forces and sleep.
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/physics2d/PhysicsFixture.h"

namespace engine::physics2d::testing {
namespace {

// Builds the scene text of one object with a body and a box collider of 1 by 1. The body argument
// is a run of JSON fields without a leading comma; it is joined on after the type, and an empty
// one adds nothing. Callers put a comma between several results to load them together.
std::string BoxAt(const std::string& name, float x, float y, const std::string& body = "") {
    return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(]}, "components": [{"type": "engine.physics2d.Body2D")" +
           (body.empty() ? "" : ", " + body) +
           R"(}, {"type": "engine.physics2d.BoxCollider2D", "Size": [1, 1]}]})";
}

// glm gives the angles in radians, with the turn about z last.
float ZDegrees(const Transform& transform) {
    return glm::degrees(glm::eulerAngles(transform.Rotation()).z);
}

class BodyTest : public PhysicsFixture {};

TEST_F(BodyTest, EveryFieldIsSetFromSceneText) {
    Load(R"({"name": "Cart", "components": [{"type": "engine.physics2d.Body2D",
        "BodyType": "Kinematic", "Simulated": false, "UseAutoMass": true, "Mass": 3,
        "CenterOfMass": [0.25, -0.5], "GravityScale": 0.5, "LinearDrag": 0.2, "AngularDrag": 0.3,
        "FreezeRotation": true, "Bullet": true, "AllowSleep": false, "Velocity": [1, 2],
        "AngularVelocity": 45}]})");
    const Body2D& body = Get<Body2D>("Cart");
    EXPECT_EQ(body.BodyType(), BodyType2D::Kinematic);
    EXPECT_FALSE(body.Simulated());
    EXPECT_TRUE(body.UseAutoMass());
    EXPECT_EQ(body.CenterOfMass(), glm::vec2(0.25F, -0.5F));
    EXPECT_FLOAT_EQ(body.GravityScale(), 0.5F);
    EXPECT_FLOAT_EQ(body.LinearDrag(), 0.2F);
    EXPECT_FLOAT_EQ(body.AngularDrag(), 0.3F);
    EXPECT_TRUE(body.FreezeRotation());
    EXPECT_TRUE(body.Bullet());
    EXPECT_FALSE(body.AllowSleep());
    EXPECT_EQ(body.Velocity(), glm::vec2(1.0F, 2.0F));
    // Compared with a tolerance because Box2D counts in radians, and the way there and back may
    // round.
    EXPECT_NEAR(body.AngularVelocity(), 45.0F, 1e-4F);
    // The message is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(BodyTest, ADroppedBoxFallsAsGravityPullsAndItsTransformFollowsKeepingZ) {
    Load(BoxAt("Box", 0, 10));
    // The scene text gives just x and y, so the depth is set here. The body knows nothing of z,
    // and following it must leave the 3 alone.
    Object("Box").GetTransform().SetPosition({0.0F, 10.0F, 3.0F});
    Step(50);  // one second
    // Box2D integrates velocity first: after n steps the drop is g dt^2 n (n + 1) / 2.
    const float drop = 9.81F * 0.02F * 0.02F * 50.0F * 51.0F / 2.0F;
    const Body2D& body = Get<Body2D>("Box");
    EXPECT_NEAR(body.Position().y, 10.0F - drop, 1e-3F);
    EXPECT_NEAR(body.Velocity().y, -9.81F, 1e-3F);
    const glm::vec3 seen = Object("Box").GetTransform().Position();
    // Exact, since the transform should take over the body's own values.
    EXPECT_EQ(seen.x, body.Position().x);
    EXPECT_EQ(seen.y, body.Position().y);
    EXPECT_EQ(seen.z, 3.0F);
}

// The bodies are loaded first and stepped together, then found again by the same numbered names.
// Static and unsimulated bodies ignore the velocity they are given, while a kinematic one follows
// it and feels no gravity.
TEST_F(BodyTest, EachBodyTypeMovesItsOwnWay) {
    struct Case {
        // Body fields in the form that BoxAt splices in.
        const char* Fields;
        // The shift of 10 m for each index is left out here and added in the check. The row with
        // reversed gravity rises by the step sum for 50 steps, where n (n + 1) / 2 is 1275.
        glm::vec2 After;  // where it is after one second from (0, 10)
    };
    const Case cases[] = {
        {R"("BodyType": "Kinematic", "Velocity": [2, 1])", {2.0F, 11.0F}},
        {R"("BodyType": "Static", "Velocity": [2, 1])", {0.0F, 10.0F}},
        {R"("GravityScale": 0, "Velocity": [-1, 0])", {-1.0F, 10.0F}},
        {R"("Simulated": false, "Velocity": [3, 3])", {0.0F, 10.0F}},
        {R"("GravityScale": -1)", {0.0F, 10.0F + 9.81F * 0.0004F * 1275.0F}},
    };
    // Side by side, 10 m apart, so that they never meet.
    int index = 0;
    for (const Case& c : cases) {
        Load(BoxAt("Body" + std::to_string(index), index * 10.0F, 10, c.Fields));
        ++index;
    }
    Step(50);
    index = 0;
    for (const Case& c : cases) {
        const std::string name = "Body" + std::to_string(index);
        const glm::vec3 at = Object(name).GetTransform().Position();
        EXPECT_NEAR(at.x, c.After.x + index * 10.0F, 1e-3F) << c.Fields;
        ++index;
        EXPECT_NEAR(at.y, c.After.y, 1e-3F) << c.Fields;
    }
}

// The boxes start with a gap of 1 m, so the pusher reaches the crate after one second and pushes
// it for another.
TEST_F(BodyTest, AKinematicBodyPushesADynamicOneAndIsNotPushedBack) {
    Load(FLOOR + "," + BoxAt("Pusher", -2, 0.5, R"("BodyType": "Kinematic", "Velocity": [1, 0])") +
         "," + BoxAt("Crate", 0, 0.5));
    Step(100);
    // Two seconds at 1 m/s from -2 end at 0, just as if the crate were not there.
    EXPECT_NEAR(Get<Body2D>("Pusher").Position().x, -1.0F + 1.0F, 1e-3F);
    // The pusher's right side is then at 0.5 and the crate is half a metre from side to centre, so
    // it should be near 1.0; the lower limit leaves room for a little overlap.
    EXPECT_GT(Get<Body2D>("Crate").Position().x, 0.9F);
    EXPECT_NEAR(Get<Body2D>("Pusher").Velocity().x, 1.0F, 1e-6F);
}

TEST_F(BodyTest, MovingTheTransformByCodeTeleportsTheBodyBeforeTheNextStep) {
    Load(FLOOR + "," + BoxAt("Box", 0, 0.5));
    // Starts from a sleeping body, so that the test also shows that a move by code wakes it.
    ASSERT_TRUE(StepUntil([&] { return Get<Body2D>("Box").IsSleeping(); }));

    Transform& transform = Object("Box").GetTransform();
    transform.SetPosition({5.0F, 3.0F, 0.0F});
    transform.SetRotation(glm::angleAxis(glm::radians(30.0F), glm::vec3(0.0F, 0.0F, 1.0F)));
    Step();
    // The body was moved before the step, woke, and has fallen for one step from there.
    const Body2D& body = Get<Body2D>("Box");
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_NEAR(body.Position().x, 5.0F, 1e-4F);
    // One step from rest falls g dt², about 0.004 m.
    EXPECT_NEAR(body.Position().y, 3.0F - 9.81F * 0.0004F, 1e-4F);
    EXPECT_NEAR(body.Rotation(), 30.0F, 1e-3F);
    EXPECT_NEAR(ZDegrees(transform), 30.0F, 1e-3F);
}

// The transform is read before any step, so the setters must write it themselves.
TEST_F(BodyTest, SettingThePoseOnTheBodyMovesBodyAndTransformAtOnce) {
    Load(BoxAt("Box", 0, 0, R"("GravityScale": 0)"));
    Body2D& body = Get<Body2D>("Box");
    body.SetPosition({2.0F, -1.0F});
    body.SetRotation(-45.0F);
    const Transform& transform = Object("Box").GetTransform();
    EXPECT_EQ(transform.Position(), glm::vec3(2.0F, -1.0F, 0.0F));
    EXPECT_NEAR(ZDegrees(transform), -45.0F, 1e-3F);
    // The step must not take the changed transform for a new move or bring the old pose back;
    // without gravity the box stays put.
    Step();
    EXPECT_NEAR(body.Position().x, 2.0F, 1e-6F);
    EXPECT_NEAR(body.Rotation(), -45.0F, 1e-3F);
}

// Drag is zero so that 90 degrees a second for one second gives exactly a quarter turn. Radians
// leaking through on either side would be off by a factor of about 57.
TEST_F(BodyTest, AngularVelocityAndRotationAreDegrees) {
    Load(BoxAt("Wheel", 0, 0, R"("GravityScale": 0, "AngularDrag": 0, "AngularVelocity": 90)"));
    Step(50);
    EXPECT_NEAR(Get<Body2D>("Wheel").Rotation(), 90.0F, 1e-2F);
    EXPECT_NEAR(ZDegrees(Object("Wheel").GetTransform()), 90.0F, 1e-2F);
    EXPECT_NEAR(Get<Body2D>("Wheel").AngularVelocity(), 90.0F, 1e-3F);
}

// Both boxes get the same upward impulse at the middle of their right side. The points are in
// world coordinates, hence 3.5 for the box at 3.
TEST_F(BodyTest, FreezeRotationKeepsABoxUprightWhenItIsHitOffCentre) {
    Load(BoxAt("Free", 0, 0, R"("GravityScale": 0)") + "," +
         BoxAt("Frozen", 3, 0, R"("GravityScale": 0, "FreezeRotation": true)"));
    Get<Body2D>("Free").AddForceAtPosition({0.0F, 1.0F}, {0.5F, 0.0F}, ForceMode2D::Impulse);
    Get<Body2D>("Frozen").AddForceAtPosition({0.0F, 1.0F}, {3.5F, 0.0F}, ForceMode2D::Impulse);
    Step(10);
    // With the default mass of 1 the inertia is 1/6, so the impulse at an arm of 0.5 gives about 3
    // radians a second, far more than this limit needs.
    EXPECT_GT(Get<Body2D>("Free").Rotation(), 1.0F);  // pushed up on its right: turns left
    EXPECT_EQ(Get<Body2D>("Frozen").Rotation(), 0.0F);
    // Freezing stops the turn but not the push: the impulse still moves the box upwards.
    EXPECT_GT(Get<Body2D>("Frozen").Velocity().y, 0.5F);
}

// Both objects have the same collider of area 2 and density 3. The first keeps its given mass of
// 2, the second gets 2 times 3, or 6.
TEST_F(BodyTest, MassIsTheFieldOrComesFromTheColliders) {
    Load(R"({"name": "Given", "components": [{"type": "engine.physics2d.Body2D", "Mass": 2},
             {"type": "engine.physics2d.BoxCollider2D", "Size": [2, 1], "Density": 3}]},
            {"name": "Auto", "components": [{"type": "engine.physics2d.Body2D", "UseAutoMass": true},
             {"type": "engine.physics2d.BoxCollider2D", "Size": [2, 1], "Density": 3}]})");
    EXPECT_NEAR(Get<Body2D>("Given").Mass(), 2.0F, 1e-5F);
    EXPECT_NEAR(Get<Body2D>("Auto").Mass(), 6.0F, 1e-4F);
    // A box's inertia about its centre, scaled with the mass given: m (w^2 + h^2) / 12.
    EXPECT_NEAR(Get<Body2D>("Given").Inertia(), 2.0F * 5.0F / 12.0F, 1e-4F);

    // Turning the automatic mass off goes back to the field, not to the last computed 6.
    Get<Body2D>("Auto").SetUseAutoMass(false);
    EXPECT_NEAR(Get<Body2D>("Auto").Mass(), 1.0F, 1e-5F);  // the field's default
}

// An impulse acts at once and needs no step, while a force waits for the next step and is then
// used up. Impulse 4 on mass 2 gives 2 m/s; force 10 over 0.02 s gives 0.1 m/s.
TEST_F(BodyTest, ForcesAndImpulsesChangeVelocityByTheirSizeOverTheMass) {
    Load(BoxAt("Puck", 0, 0, R"("GravityScale": 0, "Mass": 2)"));
    Body2D& puck = Get<Body2D>("Puck");
    puck.AddForce({4.0F, 0.0F}, ForceMode2D::Impulse);
    EXPECT_NEAR(puck.Velocity().x, 2.0F, 1e-5F);  // at once
    puck.AddForce({0.0F, 10.0F});                 // over the next step only
    Step();
    EXPECT_NEAR(puck.Velocity().y, 10.0F / 2.0F * 0.02F, 1e-5F);
    // A second step without a new force must leave the speed at 0.1; a force that was kept would
    // double it.
    Step();
    EXPECT_NEAR(puck.Velocity().y, 0.1F, 1e-5F);

    puck.AddTorque(1.0F, ForceMode2D::Impulse);
    // The inertia is 2 times 2 / 12, or 1/3, so a unit of angular impulse gives 3 radians a
    // second, read back as about 172 degrees.
    EXPECT_NEAR(puck.AngularVelocity(), glm::degrees(1.0F / puck.Inertia()), 1e-2F);
}

TEST_F(BodyTest, ACustomCentreOfMassStaysWhereItWasPut) {
    Load(BoxAt("Seesaw", 0, 0, R"("GravityScale": 0)"));
    Body2D& body = Get<Body2D>("Seesaw");
    body.SetCenterOfMass({0.3F, 0.0F});
    // A second collider would move the automatic centre; the custom one stays.
    Object("Seesaw").AddComponent<CircleCollider2D>().SetOffset({-2.0F, 0.0F});
    EXPECT_NEAR(body.CenterOfMass().x, 0.3F, 1e-5F);
    // The body is not turned, so the world centre is simply the position plus the local offset, 1
    // + 0.3.
    body.SetPosition({1.0F, 1.0F});
    EXPECT_NEAR(body.WorldCenterOfMass().x, 1.3F, 1e-5F);
    // Back to the automatic centre, which the circle at -2 pulls to the left of the box.
    body.ResetCenterOfMass();
    EXPECT_LT(body.CenterOfMass().x, 0.0F);
}

TEST_F(BodyTest, ARestingBodyFallsAsleepUnlessItMayNotAndWakesWhenTouched) {
    Load(FLOOR + "," + BoxAt("Sleepy", 0, 0.5) + "," +
         BoxAt("Awake", 3, 0.5, R"("AllowSleep": false)"));
    Step(100);  // two seconds at rest
    EXPECT_TRUE(Get<Body2D>("Sleepy").IsSleeping());
    EXPECT_FALSE(Get<Body2D>("Awake").IsSleeping());

    Get<Body2D>("Sleepy").WakeUp();
    EXPECT_TRUE(Get<Body2D>("Sleepy").IsAwake());
    // Put back to sleep by hand; otherwise the wait below would be met before the new box lands.
    Get<Body2D>("Sleepy").Sleep();
    // A box dropped on it wakes it.
    Load(BoxAt("Dropped", 0, 3));
    // The dropped box has 1.5 m to fall to the top of the other, about 28 steps, well within 60.
    ASSERT_TRUE(StepUntil([&] { return Get<Body2D>("Sleepy").IsAwake(); }, 60));
}

TEST_F(BodyTest, ANewGravityWakesSleepingBodiesAndPullsTheirWay) {
    Load(FLOOR + "," + BoxAt("Box", 0, 0.5));
    ASSERT_TRUE(StepUntil([&] { return Get<Body2D>("Box").IsSleeping(); }));
    // Gravity now points away from the floor, so the box lifts off. In 50 steps it should rise
    // about 5 m and drift about 1 m, well past the limits below.
    World().SetGravity({2.0F, 9.81F});  // up and a little to the right
    EXPECT_EQ(World().Gravity(), glm::vec2(2.0F, 9.81F));
    EXPECT_FALSE(Get<Body2D>("Box").IsSleeping());
    Step(50);
    EXPECT_GT(Get<Body2D>("Box").Position().y, 3.0F);
    EXPECT_GT(Get<Body2D>("Box").Position().x, 0.5F);

    // A vector with one bad part is refused whole: the earlier gravity stays, and one warning is
    // added.
    World().SetGravity({NAN, 0.0F});
    EXPECT_EQ(World().Gravity(), glm::vec2(2.0F, 9.81F));
    EXPECT_EQ(WarningCount(), 1U);
}

// Gravity of 9.81 times a scale of 1e38 is past the largest float, about 3.4e38. The test expects
// finite positions in both the body and the transform, at least one warning, and a body that can
// still be used.
TEST_F(BodyTest, ABodyWhoseMotionOverflowsIsPutBackAtRestAndTheSceneNeverSeesNaN) {
    // Finite but absurd: the first step overflows the speed.
    Load(BoxAt("Rocket", 1, 2, R"("GravityScale": 1e38, "LinearDrag": 0)"));
    Step(3);
    const glm::vec3 at = Object("Rocket").GetTransform().Position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << at.x << " " << at.y;
    EXPECT_TRUE(std::isfinite(Get<Body2D>("Rocket").Position().y));
    EXPECT_GE(WarningCount(), 1U);
    // With an ordinary scale the body must fall again from near its start height of 2, which it
    // could not do if a broken speed or position had been kept.
    Get<Body2D>("Rocket").SetGravityScale(1.0F);
    Step(10);
    EXPECT_LT(Object("Rocket").GetTransform().Position().y, 2.0F);  // falls as any box
}

// Eight calls with a value that is not finite give one warning each, and a mass that is finite but
// negative gives the ninth.
TEST_F(BodyTest, ValuesThatAreNotFiniteAreRefusedWithAWarning) {
    Load(BoxAt("Box", 1, 2, R"("GravityScale": 0, "Velocity": [1, 0])"));
    Body2D& body = Get<Body2D>("Box");
    const float nan = std::nanf("");
    const float inf = INFINITY;
    body.SetVelocity({nan, 0.0F});
    body.SetAngularVelocity(inf);
    body.SetPosition({inf, 0.0F});
    body.SetRotation(nan);
    body.SetMass(nan);
    body.SetGravityScale(inf);
    body.SetLinearDrag(nan);
    body.AddForce({nan, 1.0F});
    EXPECT_EQ(WarningCount(), 8U);
    body.SetMass(-1.0F);
    EXPECT_EQ(WarningCount(), 9U);
    // A step after the refusals shows that none of them left a trace: the box moves on at its
    // loaded 1 m/s, covering 0.02 m, and the finite part of the refused force did not lift it.
    Step();
    EXPECT_EQ(body.Velocity(), glm::vec2(1.0F, 0.0F));
    EXPECT_NEAR(body.Position().x, 1.02F, 1e-5F);
    EXPECT_NEAR(body.Position().y, 2.0F, 1e-5F);
    EXPECT_EQ(body.Rotation(), 0.0F);
}

}  // namespace
}  // namespace engine::physics2d::testing
