// Joints with motors, limits and springs, and surface effectors, as content builds them: each
// joint sits on the base body and names the moving part as its ConnectedBody.
#include <cmath>
#include <numbers>
#include <string>

#include "tests/engine/physics2d/PhysicsFixture.h"

namespace engine::physics2d::testing {
namespace {

// A static post at the origin whose hinge carries an arm (2 m by 0.2 m) about the arm's centre.
std::string HingedArm(const std::string& hinge) {
    // The hinge text goes in after a comma as the last fields of the component, so it must not be
    // empty and must not end in a comma. Neither object has a transform, so both lie at the origin
    // and the joint angle starts at 0. Post has to stay ahead of Arm: the first test relies on the
    // joint being loaded before the body it names.
    return R"({"name": "Post", "components": [
                {"type": "engine.physics2d.Body2D", "BodyType": "Static"},
                {"type": "engine.physics2d.HingeJoint2D", "ConnectedBody": {"ref": "Arm"}, )" +
           hinge + R"(}]},
              {"name": "Arm", "components": [
                {"type": "engine.physics2d.Body2D", "AngularDrag": 0},
                {"type": "engine.physics2d.BoxCollider2D", "Size": [2, 0.2]}]})";
}

class JointTest : public PhysicsFixture {
protected:
    // With no gravity, motors and springs act alone and the expected angles are plain speed times
    // time. Tests that need weight set gravity themselves.
    JointTest() { World().SetGravity({0.0F, 0.0F}); }
};

// Fifty steps make one second here, so a motor at 90 degrees per second should have turned the arm
// by 90 degrees.
TEST_F(JointTest, AHingeMotorTurnsTheConnectedBodyAtItsSpeedInDegrees) {
    Load(HingedArm(R"("UseMotor": true, "Motor": {"MotorSpeed": 90, "MaxMotorTorque": 1000})"));
    const HingeJoint2D& hinge = Get<HingeJoint2D>("Post");
    EXPECT_FALSE(hinge.IsBuilt());  // the arm's body came after the post's joint
    Step(50);
    ASSERT_TRUE(hinge.IsBuilt());
    EXPECT_NEAR(hinge.JointSpeed(), 90.0F, 0.1F);
    // One step at this speed is 1.8 degrees, so the tolerance of 2 allows for about one step of
    // lag while the motor starts.
    EXPECT_NEAR(hinge.JointAngle(), 90.0F, 2.0F);
    // The post is static and unrotated, so the angle between the two bodies is simply the arm's
    // own rotation.
    EXPECT_NEAR(Get<Body2D>("Arm").Rotation(), hinge.JointAngle(), 1e-3F);
    EXPECT_EQ(hinge.LimitState(), JointLimitState2D::Inactive);
    // The arm turns about the anchor: its centre stays put.
    EXPECT_NEAR(glm::length(Get<Body2D>("Arm").Position()), 0.0F, 1e-3F);
}

TEST_F(JointTest, AHingesLimitStateComesFromItsAngle) {
    struct Case {
        const char* Hinge;
        float Angle;  // after a second of the motor pushing
        JointLimitState2D State;
    };
    // The motors run for one second. At 90 degrees per second the upper stop at 45 is reached
    // after about 25 steps and the lower one at -30 after about 17, which leaves time to settle.
    // The row with UseLimits off turns to 30 degrees, past its Max of 10, to show that the limits
    // are ignored then. Min equal to Max has a state of its own, reported instead of either end.
    const Case cases[] = {
        {R"("UseMotor": true, "Motor": {"MotorSpeed": 90}, "UseLimits": true,
            "Limits": {"Min": -30, "Max": 45})",
         45.0F, JointLimitState2D::UpperLimit},
        {R"("UseMotor": true, "Motor": {"MotorSpeed": -90}, "UseLimits": true,
            "Limits": {"Min": -30, "Max": 45})",
         -30.0F, JointLimitState2D::LowerLimit},
        // Given the wrong way round, the limits still hold.
        {R"("UseMotor": true, "Motor": {"MotorSpeed": -90}, "UseLimits": true,
            "Limits": {"Min": 45, "Max": -30})",
         -30.0F, JointLimitState2D::LowerLimit},
        {R"("UseMotor": true, "Motor": {"MotorSpeed": 0}, "UseLimits": true,
            "Limits": {"Min": -30, "Max": 45})",
         0.0F, JointLimitState2D::Inactive},
        {R"("UseMotor": true, "Motor": {"MotorSpeed": 30}, "UseLimits": false,
            "Limits": {"Min": -30, "Max": 10})",
         30.0F, JointLimitState2D::Inactive},
        {R"("UseLimits": true, "Limits": {"Min": 0, "Max": 0})", 0.0F,
         JointLimitState2D::EqualLimits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Hinge);
        Load(HingedArm(c.Hinge));
        Step(50);
        const HingeJoint2D& hinge = Get<HingeJoint2D>("Post");
        EXPECT_NEAR(hinge.JointAngle(), c.Angle, 2.0F);
        EXPECT_EQ(hinge.LimitState(), c.State);
        // The next row loads objects with the same names, so this pair has to go first.
        DestroyImmediate(Object("Post"));
        DestroyImmediate(Object("Arm"));
    }
}

TEST_F(JointTest, AHingeSwingingFreelyBetweenItsLimitsReportsEachEndAsItReachesIt) {
    World().SetGravity({0.0F, -9.81F});
    // The arm hangs from its left end, held level at first: it swings down to -60 degrees.
    Load(R"({"name": "Post", "components": [
               {"type": "engine.physics2d.Body2D", "BodyType": "Static"},
               {"type": "engine.physics2d.HingeJoint2D", "ConnectedBody": {"ref": "Arm"},
                "Anchor": [-1, 0], "UseLimits": true, "Limits": {"Min": -60, "Max": 0}}]},
            {"name": "Arm", "components": [
               {"type": "engine.physics2d.Body2D"},
               {"type": "engine.physics2d.BoxCollider2D", "Size": [2, 0.2]}]})");
    const HingeJoint2D& hinge = Get<HingeJoint2D>("Post");
    // Read before any step: the angle is 0 and Max is 0, so the hinge already counts as being at
    // its upper end.
    EXPECT_EQ(hinge.LimitState(), JointLimitState2D::UpperLimit);
    Step(5);
    // Five steps are a tenth of a second, in which the arm drops by roughly 2 degrees, enough to
    // leave the limit.
    EXPECT_EQ(hinge.LimitState(), JointLimitState2D::Inactive);
    EXPECT_LT(hinge.JointSpeed(), 0.0F);
    // Waiting for the state avoids working out how long a swing under gravity takes, and it
    // catches the moment of arrival even if the arm does not rest there.
    ASSERT_TRUE(StepUntil([&] { return hinge.LimitState() == JointLimitState2D::LowerLimit; }));
    EXPECT_NEAR(hinge.JointAngle(), -60.0F, 2.0F);
}

TEST_F(JointTest, AJointWithoutAConnectedBodyMovesItsOwnBodyAgainstTheWorld) {
    // A lever on a hinge to the world, and a lift turned by 30 degrees on a slider to the world
    // whose axis is its own up: each moves itself, with the signs a designer expects.
    Load(R"({"name": "Lever", "transform": {"position": [-5, 0]}, "components": [
               {"type": "engine.physics2d.Body2D", "AngularDrag": 0},
               {"type": "engine.physics2d.BoxCollider2D", "Size": [0.2, 2]},
               {"type": "engine.physics2d.HingeJoint2D", "UseMotor": true,
                "Motor": {"MotorSpeed": 45, "MaxMotorTorque": 1000}, "UseLimits": true,
                "Limits": {"Min": -10, "Max": 30}}]},
            {"name": "Lift", "transform": {"position": [5, 0], "rotation": 30}, "components": [
               {"type": "engine.physics2d.Body2D"},
               {"type": "engine.physics2d.BoxCollider2D", "Size": [2, 0.25]},
               {"type": "engine.physics2d.SliderJoint2D", "Angle": 90, "UseMotor": true,
                "Motor": {"MotorSpeed": 1, "MaxMotorTorque": 500}, "UseLimits": true,
                "Limits": {"Min": 0, "Max": 2}}]})");
    const HingeJoint2D& hinge = Get<HingeJoint2D>("Lever");
    const SliderJoint2D& slider = Get<SliderJoint2D>("Lift");
    Step(25);
    // After 25 steps, half a second, the lever has turned 45 * 0.5 = 22.5 degrees and the lift has
    // moved 1 * 0.5 = 0.5 m, both still short of their limits.
    EXPECT_NEAR(hinge.JointAngle(), 22.5F, 1.0F);
    // With no connected body the angle follows the joint's own body and has the same sign as its
    // rotation. On a joint with a connected body it is that body's turn that counts.
    EXPECT_NEAR(Get<Body2D>("Lever").Rotation(), hinge.JointAngle(), 1e-3F);
    EXPECT_NEAR(hinge.JointSpeed(), 45.0F, 0.5F);
    EXPECT_NEAR(slider.JointTranslation(), 0.5F, 0.02F);
    EXPECT_NEAR(slider.JointSpeed(), 1.0F, 0.01F);
    // This brings the total to two seconds. Unlimited, the lever would be at 90 degrees, so its
    // stop at 30 is what holds it, while the lift just arrives at its 2 m.
    Step(75);
    EXPECT_EQ(hinge.LimitState(), JointLimitState2D::UpperLimit);
    EXPECT_NEAR(Get<Body2D>("Lever").Rotation(), 30.0F, 1.0F);
    EXPECT_EQ(slider.LimitState(), JointLimitState2D::UpperLimit);
    // Up the lift's own tilted up: 2 m along (-sin 30, cos 30).
    EXPECT_NEAR(Get<Body2D>("Lift").Position().x, 5.0F - 1.0F, 0.02F);
    // The slider's Angle is measured in the body's own frame: 90 plus the tilt of 30 gives a world
    // axis at 120 degrees, which is (-0.5, 0.866). Two metres along it lead from (5, 0) to (4,
    // 1.732).
    EXPECT_NEAR(Get<Body2D>("Lift").Position().y, 2.0F * std::cos(glm::radians(30.0F)), 0.02F);
    // A slider allows no turning, so the starting tilt must remain.
    EXPECT_NEAR(Get<Body2D>("Lift").Rotation(), 30.0F, 1e-3F);
    // Both hold at the anchor where they were built, in the world.
    EXPECT_NEAR(glm::length(hinge.AnchorWorld() - glm::vec2(-5.0F, 0.0F)), 0.0F, 1e-3F);
    // The connected side has no body, so its anchor is a fixed point in the world and must not
    // move with the lever.
    EXPECT_NEAR(glm::length(hinge.ConnectedAnchorWorld() - glm::vec2(-5.0F, 0.0F)), 0.0F, 1e-3F);
}

// A chassis on two wheels on a floor; the wheel joints sit on the chassis.
std::string Car(const std::string& motor) {
    // The suspension angle of 90 degrees makes the wheels travel straight up and down relative to
    // the chassis.
    const std::string wheel = R"("Suspension": {"Frequency": 4, "DampingRatio": 0.7, "Angle": 90})";
    // The numbers depend on each other. The chassis at y = 1 with anchors at (0.8, -0.6) and
    // (-0.8, -0.6) puts the joints at y = 0.4, exactly on the wheel centres. With a radius of 0.4
    // the wheels then just touch the floor, whose top is at y = 0. Moving one part without the
    // others starts the car with stretched springs or in the air.
    return R"({"name": "Floor", "transform": {"position": [0, -0.5]},
               "components": [{"type": "engine.physics2d.BoxCollider2D", "Size": [100, 1]}]},
              {"name": "Chassis", "transform": {"position": [0, 1]}, "components": [
                {"type": "engine.physics2d.Body2D", "Mass": 4},
                {"type": "engine.physics2d.BoxCollider2D", "Size": [2, 0.5]},
                {"type": "engine.physics2d.WheelJoint2D", "ConnectedBody": {"ref": "Front"},
                 "Anchor": [0.8, -0.6], )" +
           motor + ", " + wheel + R"(},
                {"type": "engine.physics2d.WheelJoint2D", "ConnectedBody": {"ref": "Back"},
                 "Anchor": [-0.8, -0.6], )" +
           motor + ", " + wheel + R"(}]},
              {"name": "Front", "transform": {"position": [0.8, 0.4]}, "components": [
                {"type": "engine.physics2d.Body2D"},
                {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.4, "Friction": 1}]},
              {"name": "Back", "transform": {"position": [-0.8, 0.4]}, "components": [
                {"type": "engine.physics2d.Body2D"},
                {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.4, "Friction": 1}]})";
}

// Both wheels get the same motor text, so the car is driven on both axles. The row with the motor
// off keeps its speed of -360 in the text, which shows that UseMotor alone decides.
TEST_F(JointTest, WheelMotorsDriveACarTheWayTheirSpeedsSignSays) {
    World().SetGravity({0.0F, -9.81F});
    struct Case {
        const char* Motor;
        float Direction;  // sign of the car's travel
    };
    const Case cases[] = {
        // Negative turns the wheels clockwise: the car drives right.
        {R"("UseMotor": true, "Motor": {"MotorSpeed": -360, "MaxMotorTorque": 50})", 1.0F},
        {R"("UseMotor": true, "Motor": {"MotorSpeed": 360, "MaxMotorTorque": 50})", -1.0F},
        {R"("UseMotor": false, "Motor": {"MotorSpeed": -360, "MaxMotorTorque": 50})", 0.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Motor);
        Load(Car(c.Motor));
        Step(100);
        // The chassis starts at x = 0, so its position is also the distance travelled.
        const float travelled = Get<Body2D>("Chassis").Position().x;
        // The resting row needs a check of its own, because a distance multiplied by a direction
        // of 0 could never exceed 2.
        if (c.Direction == 0.0F) {
            EXPECT_NEAR(travelled, 0.0F, 0.05F);
        } else {
            // Multiplying by the direction turns travel to the left into a positive number, so one
            // comparison serves both ways.
            EXPECT_GT(travelled * c.Direction, 2.0F);
            // Rolling without slipping at the motor's speed: 2 pi r per turn.
            const float rolling = 2.0F * std::numbers::pi_v<float> * 0.4F;
            // At 360 degrees per second a wheel makes one turn each second, so the car should run
            // at 2 * pi * 0.4, about 2.51 m/s. Two seconds at that speed would be 5 m; the looser
            // bound of 2 m above leaves room for speeding up.
            EXPECT_NEAR(Get<Body2D>("Chassis").Velocity().x, c.Direction * rolling, 0.2F);
            // The sign is reversed because a wheel turning counter-clockwise, which is positive,
            // rolls the car to the left.
            EXPECT_NEAR(Get<WheelJoint2D>("Chassis").JointSpeed(), -c.Direction * 360.0F, 5.0F);
        }
        // The suspension holds the chassis up on its springs, a little sagged.
        EXPECT_NEAR(Get<WheelJoint2D>("Chassis").JointTranslation(), 0.0F, 0.1F);
        for (const char* name : {"Floor", "Chassis", "Front", "Back"}) {
            DestroyImmediate(Object(name));
        }
    }
}

// The lift weighs 10 * 9.81 = 98.1 N, well under the motor's 500, so it rises at the full motor
// speed.
TEST_F(JointTest, ASliderMotorLiftsAPlatformToItsUpperLimit) {
    World().SetGravity({0.0F, -9.81F});
    Load(R"({"name": "Shaft", "components": [
               {"type": "engine.physics2d.Body2D", "BodyType": "Static"},
               {"type": "engine.physics2d.SliderJoint2D", "ConnectedBody": {"ref": "Lift"},
                "Angle": 90, "UseMotor": true, "Motor": {"MotorSpeed": 1, "MaxMotorTorque": 500},
                "UseLimits": true, "Limits": {"Min": 0, "Max": 2}}]},
            {"name": "Lift", "components": [
               {"type": "engine.physics2d.Body2D", "Mass": 10},
               {"type": "engine.physics2d.BoxCollider2D", "Size": [2, 0.25]}]})");
    SliderJoint2D& slider = Get<SliderJoint2D>("Shaft");
    // Nothing has been stepped yet: the translation is 0, which equals Min.
    EXPECT_EQ(slider.LimitState(), JointLimitState2D::LowerLimit);
    Step(50);
    EXPECT_NEAR(slider.JointTranslation(), 1.0F, 0.05F);
    EXPECT_NEAR(slider.JointSpeed(), 1.0F, 0.01F);
    EXPECT_EQ(slider.LimitState(), JointLimitState2D::Inactive);
    EXPECT_NEAR(Get<Body2D>("Lift").Position().x, 0.0F, 1e-4F);  // only along the axis
    // That makes 2.5 seconds in all, enough for 2.5 m at 1 m/s, so only the limit can hold the
    // lift at 2 m.
    Step(75);
    EXPECT_NEAR(slider.JointTranslation(), 2.0F, 0.01F);
    EXPECT_EQ(slider.LimitState(), JointLimitState2D::UpperLimit);

    // A motor too weak for the load lets it sink back to the lower limit.
    slider.SetMotor({1.0F, 10.0F});
    // The motor still pushes upward but with only 10 against a weight of 98.1, so the lift sinks
    // although the motor speed is positive.
    ASSERT_TRUE(StepUntil([&] { return slider.LimitState() == JointLimitState2D::LowerLimit; }));
    EXPECT_NEAR(Get<Body2D>("Lift").Position().y, 0.0F, 0.01F);
}

// The weight starts 2 m below the hook. Left to configure itself, the spring takes those 2 m as
// its length, while the second row sets 1 m and so pulls the weight up to just under y = 4.
TEST_F(JointTest, ASpringHoldsItsWeightAtItsDistanceSaggedByGravity) {
    World().SetGravity({0.0F, -9.81F});
    struct Case {
        const char* Spring;
        float RestingY;  // of the weight, which starts at y = 3 under the hook at y = 5
    };
    const float omega = 2.0F * std::numbers::pi_v<float> * 2.0F;  // a 2 Hz spring
    // A spring of this frequency has stiffness m * omega^2, so the stretch m * g / k loses the
    // mass and becomes g / omega^2. With omega at about 12.57 that is 0.062 m, whatever the
    // weight's Mass is.
    const float sag = 9.81F / (omega * omega);
    const Case cases[] = {
        {R"("Frequency": 2, "DampingRatio": 1)", 3.0F - sag},
        {R"("Frequency": 2, "DampingRatio": 1, "AutoConfigureDistance": false,
            "Distance": 1)",
         4.0F - sag},
        {R"("Frequency": 0)", 3.0F},  // a rod
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Spring);
        Load(R"({"name": "Hook", "transform": {"position": [0, 5]}, "components": [
                   {"type": "engine.physics2d.Body2D", "BodyType": "Static"},
                   {"type": "engine.physics2d.SpringJoint2D", "ConnectedBody": {"ref": "Weight"},
                    )" +
             std::string(c.Spring) + R"(}]},
                {"name": "Weight", "transform": {"position": [0, 3]}, "components": [
                   {"type": "engine.physics2d.Body2D", "Mass": 2},
                   {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.25}]})");
        // Four seconds are ample for a 2 Hz spring with a damping ratio of 1 to come to rest, so
        // the height is compared at a standstill.
        Step(200);
        EXPECT_NEAR(Get<Body2D>("Weight").Position().y, c.RestingY, 0.01F);
        DestroyImmediate(Object("Hook"));
        DestroyImmediate(Object("Weight"));
    }
}

TEST_F(JointTest, ARodKeepsItsLengthWhileTheWeightSwings) {
    World().SetGravity({0.0F, -9.81F});
    Load(R"({"name": "Hook", "transform": {"position": [0, 5]}, "components": [
               {"type": "engine.physics2d.Body2D", "BodyType": "Static"},
               {"type": "engine.physics2d.SpringJoint2D", "ConnectedBody": {"ref": "Weight"},
                "Frequency": 0}]},
            {"name": "Weight", "transform": {"position": [2, 5]}, "components": [
               {"type": "engine.physics2d.Body2D"},
               {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.25}]})");
    // One step comes first because the weight is loaded after the hook's joint, and the joint can
    // measure the distance only once both bodies are there.
    Step();
    EXPECT_NEAR(Get<SpringJoint2D>("Hook").Distance(), 2.0F, 1e-4F);
    // The length is checked after every step and not only at the end, since a rod that stretches
    // in mid-swing could be back at 2 m by then.
    for (int frame = 0; frame < 50; ++frame) {
        Step();
        EXPECT_NEAR(glm::length(Get<Body2D>("Weight").Position() - glm::vec2(0.0F, 5.0F)), 2.0F,
                    0.02F);
    }
    // Guards against a weight that never moved, which would pass the length checks too. From level
    // with the hook, y below 4 means the rod has swung down by more than 30 degrees.
    EXPECT_LT(Get<Body2D>("Weight").Position().y, 4.0F);
}

TEST_F(JointTest, ATargetJointDragsItsBodyToTheTarget) {
    Load(R"({"name": "Toy", "components": [
               {"type": "engine.physics2d.Body2D"},
               {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.25},
               {"type": "engine.physics2d.TargetJoint2D", "MaxForce": 1000, "Frequency": 5,
                "DampingRatio": 1}]})");
    TargetJoint2D& pull = Get<TargetJoint2D>("Toy");
    Step(20);
    // The scene gives no target, so the joint takes the body's starting place and must not push it
    // anywhere.
    EXPECT_NEAR(glm::length(Get<Body2D>("Toy").Position()), 0.0F, 1e-4F);  // target: where it was
    // Changing the target on a joint that is already running has to take effect without reloading
    // it.
    pull.SetTarget({3.0F, 1.0F});
    Step(100);
    EXPECT_NEAR(Get<Body2D>("Toy").Position().x, 3.0F, 0.01F);
    EXPECT_NEAR(Get<Body2D>("Toy").Position().y, 1.0F, 0.01F);

    // A weak pull cannot lift it far against gravity.
    World().SetGravity({0.0F, -9.81F});
    pull.SetMaxForce(1.0F);
    Step(50);
    // The toy was at y = 1 when the force was cut, so being below 0 means it fell more than a
    // metre while still being pulled upward.
    EXPECT_LT(Get<Body2D>("Toy").Position().y, 0.0F);
}

TEST_F(JointTest, AJointWaitsForItsConnectedBodyAndIsGoneWhenThatIsDestroyed) {
    Load(R"({"name": "Post", "components": [
               {"type": "engine.physics2d.Body2D", "BodyType": "Static"},
               {"type": "engine.physics2d.HingeJoint2D", "ConnectedBody": {"ref": "Arm"}}]},
            {"name": "Arm", "components": [
               {"type": "engine.physics2d.Body2D", "enabled": false},
               {"type": "engine.physics2d.BoxCollider2D"}]})");
    HingeJoint2D& hinge = Get<HingeJoint2D>("Post");
    Step();
    EXPECT_FALSE(hinge.IsBuilt());  // the arm's body is not in the world yet
    // Enabling the body does not touch the joint directly; the step that follows is what builds
    // it.
    Get<Body2D>("Arm").SetEnabled(true);
    Step();
    EXPECT_TRUE(hinge.IsBuilt());
    DestroyImmediate(Object("Arm"));
    Step(2);
    // The joint component itself lives on, since only Arm was destroyed, so the hinge reference
    // taken earlier stays valid.
    EXPECT_FALSE(hinge.IsBuilt());
    // The reference must read as null and not as a pointer to the destroyed body.
    EXPECT_EQ(hinge.ConnectedBody().Get(), nullptr);
    // A joint that is not built answers 0 instead of failing, so callers may read its angle at any
    // time.
    EXPECT_EQ(hinge.JointAngle(), 0.0F);
    EXPECT_EQ(ErrorCount(), 0U);
}

// The belt has a collider and an effector but no Body2D, and it stays in place while the parcel
// moves. Friction is what passes the speed on, hence the value of 1 on both surfaces.
TEST_F(JointTest, AConveyorBeltCarriesWhatLiesOnItAtItsSpeed) {
    World().SetGravity({0.0F, -9.81F});
    struct Case {
        const char* Belt;
        // The speed the parcel should end up with, sign included; it is 0 for the disabled
        // effector although that one has a Speed of 2.
        float Speed;
    };
    const Case cases[] = {
        {R"({"type": "engine.physics2d.SurfaceEffector2D", "Speed": 2})", 2.0F},
        {R"({"type": "engine.physics2d.SurfaceEffector2D", "Speed": -1.5})", -1.5F},
        {R"({"type": "engine.physics2d.SurfaceEffector2D", "Speed": 2, "enabled": false})", 0.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Belt);
        Load(R"({"name": "Belt", "transform": {"position": [0, -0.5]}, "components": [
                   {"type": "engine.physics2d.BoxCollider2D", "Size": [40, 1], "Friction": 1},
                   )" +
             std::string(c.Belt) + R"(]},
                {"name": "Parcel", "transform": {"position": [0, 0.5]}, "components": [
                   {"type": "engine.physics2d.Body2D"},
                   {"type": "engine.physics2d.BoxCollider2D", "Friction": 1}]})");
        // In two seconds the fastest parcel covers at most about 4 m, far from the belt's ends at
        // 20 m on either side, so it is still being carried when its speed is read.
        Step(100);
        EXPECT_NEAR(Get<Body2D>("Parcel").Velocity().x, c.Speed, 0.05F);
        DestroyImmediate(Object("Belt"));
        DestroyImmediate(Object("Parcel"));
    }
}

}  // namespace
}  // namespace engine::physics2d::testing
