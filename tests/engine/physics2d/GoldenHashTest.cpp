// The same level stepped 600 times gives the same positions bit for bit: within one run, with a
// fresh world each time, and against the hash this build has always given.
#include <bit>
#include <cstdint>
#include <string>

#include "tests/engine/physics2d/PhysicsFixture.h"

namespace engine::physics2d::testing {
namespace {

// A small side-on level: a slope and a floor, a stack of crates, balls, a pendulum on a hinge,
// a car driving on wheel joints, and a conveyor belt.
std::string Level() {
    std::string objects = R"(
      {"name": "Ground", "components": [{"type": "engine.physics2d.EdgeCollider2D",
        "Points": [[-20, 8], [-8, 0], [30, 0]]}]},
      {"name": "Belt", "transform": {"position": [14, 0.25]}, "components": [
        {"type": "engine.physics2d.BoxCollider2D", "Size": [6, 0.5]},
        {"type": "engine.physics2d.SurfaceEffector2D", "Speed": -1}]},
      {"name": "Post", "transform": {"position": [4, 6]}, "components": [
        {"type": "engine.physics2d.Body2D", "BodyType": "Static"},
        {"type": "engine.physics2d.HingeJoint2D", "ConnectedBody": {"ref": "Bob"},
         "UseLimits": true, "Limits": {"Min": -80, "Max": 80}}]},
      {"name": "Bob", "transform": {"position": [7, 6]}, "components": [
        {"type": "engine.physics2d.Body2D"},
        {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.5}]},
      {"name": "Chassis", "transform": {"position": [-6, 3]}, "components": [
        {"type": "engine.physics2d.Body2D", "Mass": 4},
        {"type": "engine.physics2d.CapsuleCollider2D", "Size": [2, 0.5], "Direction": "Horizontal"},
        {"type": "engine.physics2d.WheelJoint2D", "ConnectedBody": {"ref": "Front"},
         "Anchor": [0.8, -0.6], "UseMotor": true, "Motor": {"MotorSpeed": -300, "MaxMotorTorque": 40}},
        {"type": "engine.physics2d.WheelJoint2D", "ConnectedBody": {"ref": "Back"},
         "Anchor": [-0.8, -0.6], "UseMotor": true, "Motor": {"MotorSpeed": -300, "MaxMotorTorque": 40}}]},
      {"name": "Front", "transform": {"position": [-5.2, 2.4]}, "components": [
        {"type": "engine.physics2d.Body2D"},
        {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.4, "Friction": 1}]},
      {"name": "Back", "transform": {"position": [-6.8, 2.4]}, "components": [
        {"type": "engine.physics2d.Body2D"},
        {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.4, "Friction": 1}]})";
    for (int i = 0; i < 8; ++i) {
        objects += R"(, {"name": "Crate)" + std::to_string(i) +
                   R"(", "transform": {"position": [)" + std::to_string(8 + (i % 2) * 0.3) + ", " +
                   std::to_string(0.5 + i * 1.0) +
                   R"(]}, "components": [{"type": "engine.physics2d.Body2D"},
                   {"type": "engine.physics2d.BoxCollider2D", "Bounciness": 0.1}]})";
    }
    for (int i = 0; i < 6; ++i) {
        objects += R"(, {"name": "Ball)" + std::to_string(i) + R"(", "transform": {"position": [)" +
                   std::to_string(-16 + i * 1.1) + ", " + std::to_string(9 + i * 0.5) +
                   R"(]}, "components": [{"type": "engine.physics2d.Body2D"},
                   {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.3,
                    "Bounciness": 0.4}]})";
    }
    for (int i = 0; i < 3; ++i) {
        objects += R"(, {"name": "Wedge)" + std::to_string(i) +
                   R"(", "transform": {"position": [)" + std::to_string(13 + i * 1.5) +
                   R"(, 2]}, "components": [
                   {"type": "engine.physics2d.Body2D"},
                   {"type": "engine.physics2d.PolygonCollider2D",
                    "Points": [[-0.5, -0.3], [0.5, -0.3], [0, 0.4]]}]})";
    }
    return objects;
}

class GoldenHashTest : public PhysicsFixture {
protected:
    // Builds the level in a fresh world, steps it 600 times and hashes every body's position and
    // rotation (FNV-1a over their bits), then takes the level away again.
    std::uint64_t Run() {
        world.reset();
        world = std::make_unique<PhysicsWorld2D>(GetEngine());
        const std::vector<GameObject*> roots = Load(Level());
        Step(600);
        std::uint64_t hash = 14695981039346656037ULL;
        const auto mix = [&](float value) {
            const auto bits = std::bit_cast<std::uint32_t>(value);
            for (unsigned shift = 0; shift < 32; shift += 8) {
                hash ^= (bits >> shift) & 0xFFU;
                hash *= 1099511628211ULL;
            }
        };
        for (GameObject* root : roots) {
            if (const Body2D* body = root->GetComponent<Body2D>()) {
                mix(body->Position().x);
                mix(body->Position().y);
                mix(body->Rotation());
            }
        }
        for (GameObject* root : roots) {
            DestroyImmediate(*root);
        }
        return hash;
    }
};

TEST_F(GoldenHashTest, SixHundredStepsOfALevelGiveTheSamePositionsBitForBit) {
    const std::uint64_t first = Run();
    EXPECT_EQ(Run(), first);
    // Recorded from this build; a change of Box2D, of the compiler's floating-point settings or of
    // what the wrapper does each step changes it, and then it is recorded again knowingly.
    EXPECT_EQ(first, 13597998652023796403ULL) << first;
}

TEST_F(GoldenHashTest, TheLevelIsReallyMoving) {
    // A hash of bodies that never moved would match for nothing: the car and the crates travel.
    world.reset();
    world = std::make_unique<PhysicsWorld2D>(GetEngine());
    Load(Level());
    const glm::vec2 carStart = Get<Body2D>("Chassis").Position();
    Step(300);
    EXPECT_GT(Get<Body2D>("Chassis").Position().x - carStart.x, 3.0F);
    EXPECT_GT(Get<Body2D>("Ball0").Position().x, -8.0F);  // down the slope
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

}  // namespace
}  // namespace engine::physics2d::testing
