// Characters with 3D bodies, as stories of physics steps: a box dropped onto one starts the lab's
// collision interrupt only while the character's own body is kinematic and the box's is not, and
// only for the layers of its mask; waiting until the body is at rest.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics3d/Physics3DTypes.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/physics3d/Rigidbody.h"
#include "game/ai/CharacterAI.h"
#include "game/ai/CollisionInterrupt.h"
#include "tests/game/ai/AIFixture.h"

namespace Pim::AI {
namespace {

// Adds a 3D physics world to the character scene. The world is built on the fixture's engine
// before any scene is loaded and must be gone before the base fixture is torn down.
class Bump : public testing::AIFixture {
public:
    Bump() {
        // The scenes name 3D colliders and bodies, so these types must be known before the first
        // load.
        engine::physics3d::RegisterPhysics3DTypes(engine::TypeRegistry::Instance());
        world = std::make_unique<engine::physics3d::PhysicsWorld>(GetEngine());
    }
    void TearDown() override {
        // Released here and not left to the destructor, which would run only after the base
        // TearDown.
        world.reset();
        AIFixture::TearDown();
    }

    // Tumbo on the floor with a body kinematic or not, and a box of layer 3 above him whose body
    // is kinematic or not; the interrupt answers `mask`.
    void LoadDrop(bool tumboKinematic, bool boxKinematic, const std::string& mask) {
        // The flags are pasted into JSON text, which needs the words true and false.
        const auto flag = [](bool on) { return on ? std::string("true") : std::string("false"); };
        // The floor's top is at height 0 and Tumbo's sphere rests on it, reaching up to 0.6. The
        // box's underside starts at 1.2 - 0.15 = 1.05, so it falls 0.45 before it touches him.
        // Without gravity of his own, Tumbo stays in place even when his body is not kinematic.
        Load(R"({"name": "Floor", "transform": {"position": [0, -0.5, 0]}, "components": [
            {"type": "engine.physics3d.BoxCollider", "Size": [10, 1, 10]}]},
          {"name": "Tumbo", "transform": {"position": [0, 0.3, 0]}, "components": [
            {"type": "engine.physics3d.SphereCollider", "Radius": 0.3},
            {"type": "engine.physics3d.Rigidbody", "Mass": 1, "UseGravity": false,
             "IsKinematic": )" +
             flag(tumboKinematic) + R"(},
            {"type": "Pim.AI.CharacterAI", "DefaultState": {"ref": "Tumbo/Idle"}}],
           "children": [{"name": "Idle", "components": [{"type": "Test.Hold"}], "children": [
             {"name": "Bumped", "components": [{"type": "Pim.AI.LabCollisionInterrupt",
               "CollisionMask": )" +
             mask + R"(, "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Bumped/Ouch"}}]}],
              "children": [{"name": "Ouch", "components": [{"type": "Test.Hold"}]}]}]}]},
          {"name": "Box", "layer": 3, "transform": {"position": [0, 1.2, 0]}, "components": [
            {"type": "engine.physics3d.BoxCollider", "Size": [0.3, 0.3, 0.3]},
            {"type": "engine.physics3d.Rigidbody", "Mass": 1, "IsKinematic": )" +
             flag(boxKinematic) + R"(}]})");
    }

private:
    std::unique_ptr<engine::physics3d::PhysicsWorld> world;
};

TEST_F(Bump, TheLabInterruptStartsForALooseBodyHittingAWalkingCharacter) {
    struct Row {
        std::string name;
        bool tumboKinematic;
        bool boxKinematic;
        std::string mask;
        bool starts;
    };
    // The mask has one bit for each layer: the box is on layer 3, so 1 << 3 = 8 includes it, while
    // 4 is layer 2 alone.
    const std::vector<Row> rows = {
        {"a falling box onto the walking character", true, false, "8", true},
        {"the character is loose itself", false, false, "8", false},
        {"a box outside the mask", true, false, "4", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearScene();
        LoadDrop(row.tumboKinematic, row.boxKinematic, row.mask);
        // 60 steps are 1.2 s, ample for the short fall. Ouch holds for ever, so a hit early in the
        // run still shows at the end.
        Step(60);
        AIBehaviour* state = Get<CharacterAI>("Tumbo").CurrentState();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->ObjectName() == "Ouch", row.starts) << state->ObjectName();
        // Checked in every row, so the relay is there whether or not the interrupt starts. It sits
        // on Tumbo himself, although the interrupt is two levels below him.
        EXPECT_EQ(Object("Tumbo").GetComponents<AICollisionRelay>().size(), 1U)
            << "one relay, added by the interrupt";
    }
}

// The two speeds lie on either side of the limit, and the limit itself counts as rest: 0.01 ends
// the wait, 0.02 does not.
TEST_F(Bump, WaitUntilStationaryEndsOnceTheBodyIsDownToACentimetreASecond) {
    struct Row {
        std::string name;
        float speed;
        bool ends;
    };
    for (const Row& row : std::vector<Row>{{"2 cm/s keeps it waiting", 0.02F, false},
                                           {"1 cm/s is at rest", 0.01F, true}}) {
        SCOPED_TRACE(row.name);
        ClearScene();
        // With no gravity, no drag and nothing to touch, the body keeps the speed it is given, so
        // the wait cannot end just because the body slows down.
        Load(R"({"name": "Tumbo", "components": [
            {"type": "engine.physics3d.SphereCollider", "Radius": 0.3},
            {"type": "engine.physics3d.Rigidbody", "Mass": 1, "UseGravity": false, "Drag": 0,
             "AngularDrag": 0},
            {"type": "Pim.AI.CharacterAI", "DefaultState": {"ref": "Tumbo/Idle"}}],
           "children": [{"name": "Idle", "components": [{"type": "Test.Hold", "Frames": 2,
             "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Still"}}]}], "children": [
             {"name": "Still", "components": [{"type": "Pim.AI.WaitUntilStationary",
               "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Done"}}]}]},
             {"name": "Done", "components": [{"type": "Test.Hold"}]}]}]})");
        // Set after the load, once the body exists, and before the first step, so Still sees this
        // speed from its start.
        Get<engine::physics3d::Rigidbody>("Tumbo").SetVelocity({row.speed, 0.0F, 0.0F});
        // Idle takes the first two frames, which leaves Still about 28 in which to end. Done holds
        // for ever, so the last state tells whether it did.
        Step(30);
        EXPECT_EQ(Get<CharacterAI>("Tumbo").CurrentState()->ObjectName() == "Done", row.ends);
    }
}

}  // namespace
}  // namespace Pim::AI
