// Every field a designer sets on the colliders, joints and belts, written in scene text, reads
// back as written, without a warning.
#include <cmath>
#include <string>

#include "tests/engine/physics2d/PhysicsFixture.h"

namespace engine::physics2d::testing {
namespace {

// Each test hands scene text to Load, then looks components up by object name and type with Get
// and compares what their accessors return with the literals in the text. The first two tests
// never step the world, so the values they see come from loading alone. The last two feed in bad
// input: wrong values, which must leave the rest of the component intact, and odd shapes, which
// must survive thirty steps. Warnings collected during loading and stepping are part of the result
// throughout, so a new warning in the loader or in a collider can fail a test whose values are all
// right.
class ContentFieldsTest : public PhysicsFixture {};

// All five collider kinds sit on one object, which works because Get picks a component by its
// type. A second collider of the same kind would make that lookup ambiguous.
TEST_F(ContentFieldsTest, CollidersTakeEveryFieldFromSceneText) {
    Load(R"({"name": "Shapes", "components": [
        {"type": "engine.physics2d.Body2D"},
        {"type": "engine.physics2d.BoxCollider2D", "IsTrigger": true, "Offset": [1, 2],
         "Density": 2.5, "Friction": 0.8, "Bounciness": 0.3, "CollisionLayers": 4294901760,
         "Size": [3, 4]},
        {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.25},
        {"type": "engine.physics2d.CapsuleCollider2D", "Size": [1, 3], "Direction": "Horizontal"},
        {"type": "engine.physics2d.PolygonCollider2D", "Points": [[0, 0], [1, 0], [0, 1]]},
        {"type": "engine.physics2d.EdgeCollider2D", "Points": [[0, 0], [1, 1], [2, 0]]}]})");
    const BoxCollider2D& box = Get<BoxCollider2D>("Shapes");
    EXPECT_TRUE(box.IsTrigger());
    EXPECT_EQ(box.Offset(), glm::vec2(1.0F, 2.0F));
    EXPECT_FLOAT_EQ(box.Density(), 2.5F);
    EXPECT_FLOAT_EQ(box.Friction(), 0.8F);
    EXPECT_FLOAT_EQ(box.Bounciness(), 0.3F);
    // The text gives this mask in decimal: 4294901760 is 0xFFFF0000. It is larger than a signed
    // 32-bit integer can hold, so the value has to stay unsigned all the way from the text.
    EXPECT_EQ(box.CollisionLayers(), 0xFFFF0000U);  // the upper 16 bits, beyond Box2D's own
    EXPECT_EQ(box.Size(), glm::vec2(3.0F, 4.0F));
    EXPECT_FLOAT_EQ(Get<CircleCollider2D>("Shapes").Radius(), 0.25F);
    EXPECT_EQ(Get<CapsuleCollider2D>("Shapes").Size(), glm::vec2(1.0F, 3.0F));
    EXPECT_EQ(Get<CapsuleCollider2D>("Shapes").Direction(), CapsuleDirection2D::Horizontal);
    EXPECT_EQ(Get<PolygonCollider2D>("Shapes").Points().size(), 3U);
    // The middle point is checked because it is the one that shows the points keep their order.
    EXPECT_EQ(Get<EdgeCollider2D>("Shapes").Points()[1], glm::vec2(1.0F, 1.0F));
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

// Part comes after Base in the text, so the ConnectedBody references name an object that has not
// been read when the joints are. They must be resolved after both objects exist.
TEST_F(ContentFieldsTest, JointsAndBeltsTakeEveryFieldFromSceneText) {
    Load(R"({"name": "Base", "components": [
        {"type": "engine.physics2d.Body2D", "BodyType": "Static"},
        {"type": "engine.physics2d.HingeJoint2D", "ConnectedBody": {"ref": "Part"},
         "Anchor": [0.5, 0], "ConnectedAnchor": [1, 1], "AutoConfigureConnectedAnchor": false,
         "EnableCollision": true, "UseMotor": true,
         "Motor": {"MotorSpeed": 30, "MaxMotorTorque": 200}, "UseLimits": true,
         "Limits": {"Min": -10, "Max": 20}},
        {"type": "engine.physics2d.WheelJoint2D", "ConnectedBody": {"ref": "Part"},
         "UseMotor": true, "Motor": {"MotorSpeed": -720, "MaxMotorTorque": 15},
         "Suspension": {"DampingRatio": 0.5, "Frequency": 3, "Angle": 80}},
        {"type": "engine.physics2d.SliderJoint2D", "ConnectedBody": {"ref": "Part"},
         "Angle": 45, "UseMotor": true, "Motor": {"MotorSpeed": 2, "MaxMotorTorque": 300},
         "UseLimits": true, "Limits": {"Min": 0, "Max": 3}},
        {"type": "engine.physics2d.SpringJoint2D", "ConnectedBody": {"ref": "Part"},
         "Distance": 1.5, "AutoConfigureDistance": false, "Frequency": 4, "DampingRatio": 0.2},
        {"type": "engine.physics2d.TargetJoint2D", "Target": [5, 6], "AutoConfigureTarget": false,
         "MaxForce": 50, "Frequency": 6, "DampingRatio": 0.9},
        {"type": "engine.physics2d.SurfaceEffector2D", "Speed": -3}]},
        {"name": "Part", "components": [{"type": "engine.physics2d.Body2D"}]})");
    const HingeJoint2D& hinge = Get<HingeJoint2D>("Base");
    // Comparing addresses shows that the reference leads to the very component on Part, not just
    // to something of the same type.
    EXPECT_EQ(hinge.ConnectedBody().Get(), &Get<Body2D>("Part"));
    EXPECT_EQ(hinge.Anchor(), glm::vec2(0.5F, 0.0F));
    EXPECT_EQ(hinge.ConnectedAnchor(), glm::vec2(1.0F, 1.0F));
    EXPECT_FALSE(hinge.AutoConfigureConnectedAnchor());
    EXPECT_TRUE(hinge.EnableCollision());
    EXPECT_TRUE(hinge.UseMotor());
    EXPECT_FLOAT_EQ(hinge.Motor().MotorSpeed, 30.0F);
    EXPECT_FLOAT_EQ(hinge.Motor().MaxMotorTorque, 200.0F);
    EXPECT_TRUE(hinge.UseLimits());
    EXPECT_FLOAT_EQ(hinge.Limits().Min, -10.0F);
    EXPECT_FLOAT_EQ(hinge.Limits().Max, 20.0F);

    const WheelJoint2D& wheel = Get<WheelJoint2D>("Base");
    EXPECT_TRUE(wheel.UseMotor());
    EXPECT_FLOAT_EQ(wheel.Motor().MotorSpeed, -720.0F);
    EXPECT_FLOAT_EQ(wheel.Suspension().DampingRatio, 0.5F);
    EXPECT_FLOAT_EQ(wheel.Suspension().Frequency, 3.0F);
    EXPECT_FLOAT_EQ(wheel.Suspension().Angle, 80.0F);

    const SliderJoint2D& slider = Get<SliderJoint2D>("Base");
    EXPECT_FLOAT_EQ(slider.Angle(), 45.0F);
    EXPECT_TRUE(slider.UseMotor());
    EXPECT_FLOAT_EQ(slider.Motor().MaxMotorTorque, 300.0F);
    EXPECT_TRUE(slider.UseLimits());
    EXPECT_FLOAT_EQ(slider.Limits().Max, 3.0F);

    const SpringJoint2D& spring = Get<SpringJoint2D>("Base");
    // The written distance survives because AutoConfigureDistance is off; with it on, the joint
    // takes its distance from where the bodies stand.
    EXPECT_FLOAT_EQ(spring.Distance(), 1.5F);
    EXPECT_FALSE(spring.AutoConfigureDistance());
    EXPECT_FLOAT_EQ(spring.Frequency(), 4.0F);
    EXPECT_FLOAT_EQ(spring.DampingRatio(), 0.2F);

    const TargetJoint2D& target = Get<TargetJoint2D>("Base");
    EXPECT_EQ(target.Target(), glm::vec2(5.0F, 6.0F));
    EXPECT_FALSE(target.AutoConfigureTarget());
    EXPECT_FLOAT_EQ(target.MaxForce(), 50.0F);
    EXPECT_FLOAT_EQ(target.Frequency(), 6.0F);
    EXPECT_FLOAT_EQ(target.DampingRatio(), 0.9F);

    // Speed is a plain public member here, while the joints are read through accessor functions.
    EXPECT_FLOAT_EQ(Get<SurfaceEffector2D>("Base").Speed, -3.0F);
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

// One bad value costs only its own field. Each of the two components has one mistake and one good
// field, so the test can tell a skipped field from a skipped component.
TEST_F(ContentFieldsTest, MistakesInTheTextAreReportedAndTheRestLoads) {
    Load(R"({"name": "Crate", "components": [
        {"type": "engine.physics2d.Body2D", "BodyType": "Floating", "Mass": 4},
        {"type": "engine.physics2d.CircleCollider2D", "Radius": "big", "Friction": 0.9}]})");
    // This has to be an ASSERT, since the next line indexes into the list. One warning is expected
    // for each mistake, in the order of the components.
    ASSERT_EQ(Warnings().size(), 2U);
    EXPECT_NE(Warnings()[0].find("Floating"), std::string::npos) << Warnings()[0];
    // The unknown name leaves the body type at Dynamic, and the Mass written after it is still
    // applied.
    EXPECT_EQ(Get<Body2D>("Crate").BodyType(), BodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(Get<Body2D>("Crate").Mass(), 4.0F);
    // Text where a number belongs leaves the radius at 0.5, the value it has when nothing is set.
    EXPECT_FLOAT_EQ(Get<CircleCollider2D>("Crate").Radius(), 0.5F);
    EXPECT_FLOAT_EQ(Get<CircleCollider2D>("Crate").Friction(), 0.9F);
}

TEST_F(ContentFieldsTest, ShapesThatMakeNoSenseAreSkippedAndTheWorldStepsOn) {
    // Each a body of its own above a floor; none may crash the world, each that gives no shape
    // says so, and a body without a usable shape still falls.
    struct Case {
        // Holds the inside of a JSON object without its braces; the loop below adds them.
        const char* Collider;
        bool Warns;
    };
    // Two rows expect no warning. A box of negative size is accepted, and the four polygon points
    // cross over in the order listed but still span a 2 by 2 square. The three points on the line
    // y = x enclose no area, so that row must warn.
    const Case cases[] = {
        {R"("type": "engine.physics2d.BoxCollider2D", "Size": [0, 1])", true},
        {R"("type": "engine.physics2d.BoxCollider2D", "Size": [-1, -2])", false},
        {R"("type": "engine.physics2d.BoxCollider2D", "Size": [1e30, 1e30])", true},
        {R"("type": "engine.physics2d.CircleCollider2D", "Radius": -1)", true},
        {R"("type": "engine.physics2d.CircleCollider2D", "Radius": 0)", true},
        {R"("type": "engine.physics2d.CapsuleCollider2D", "Size": [0, 0])", true},
        {R"("type": "engine.physics2d.PolygonCollider2D", "Points": [])", true},
        {R"("type": "engine.physics2d.PolygonCollider2D", "Points": [[0, 0], [1, 1], [2, 2]])",
         true},
        {R"("type": "engine.physics2d.PolygonCollider2D",
            "Points": [[0, 0], [2, 0], [0, 2], [2, 2]])",
         false},
        {R"("type": "engine.physics2d.EdgeCollider2D", "Points": [[0, 0]])", true},
        {R"("type": "engine.physics2d.EdgeCollider2D", "Points": [[0, 0], [0, 0]])", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Collider);
        // Clearing before Load limits the count to this row, whether its warning comes while
        // loading or while stepping.
        LogSink().Clear();
        Load(FLOOR + R"(, {"name": "Thing", "transform": {"position": [0, 3]}, "components": [
            {"type": "engine.physics2d.Body2D"}, {)" +
             std::string(c.Collider) + "}]}");
        Step(30);
        EXPECT_EQ(WarningCount() > 0, c.Warns);
        EXPECT_EQ(ErrorCount(), 0U);
        // A shape without area or with a huge one can turn mass and position into NaN or infinity.
        // Only finiteness is asked for, so the check fits both bodies that land and bodies that
        // fall past the floor.
        EXPECT_TRUE(std::isfinite(Get<Body2D>("Thing").Position().y));
        // Every row reuses the names Thing and Floor, so both must be gone before the next Load or
        // the lookups could find the old objects.
        DestroyImmediate(Object("Thing"));
        DestroyImmediate(Object("Floor"));
    }
}

}  // namespace
}  // namespace engine::physics2d::testing
