// A finger lifting a robot character and letting it go, as a story of physics steps on a small
// floor with a navigation mesh: the touch hands the robot to physics and a drag handle pulls it
// up through a spring; released, it settles and goes back to its agent on the mesh, and the handle
// is gone. An interrupt or a disable in mid-lift leaves no handle behind either.

#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/Find.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics3d/Physics3DTypes.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/physics3d/Rigidbody.h"
#include "game/ai/AIInputReceiver.h"
#include "game/ai/AIInterrupt.h"
#include "game/ai/CharacterAI.h"
#include "game/ai/behaviours/LiftRobotBehaviour.h"
#include "game/workshop/WorkshopTypes.h"
#include "tests/game/ai/AIFixture.h"

namespace Pim::AI {
namespace {

// Plays a finger against a robot character and checks who controls the robot at each stage: the
// agent, physics, or the drag handle. The fixture registers the component types, creates the
// physics world and content, and then loads one scene whose states form the chain from touch to
// lift to settling. The tests feed rays to the input receiver, step the frames, and read back the
// current state, the body, the agent and the handle. The receiver calls only queue up work for the
// machine, so steps follow each of them before anything is checked.
class Lift : public testing::AIFixture {
public:
    // The types are registered first because the scene JSON names its components by type, and Load
    // comes last so that physics, content and navigation are all there when the scene is built.
    Lift() {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        engine::physics3d::RegisterPhysics3DTypes(types);
        RegisterWorkshopTypes(types);
        world = std::make_unique<engine::physics3d::PhysicsWorld>(GetEngine());
        content = std::make_unique<engine::Content>(engine::ContentSettings{PIM_CONTENT_ROOT});
        UseNavigation();
        Load(SCENE);
    }
    // The world goes before the base class tears down and the content after it. Left to the
    // destructor, both would outlive the base TearDown, and the content would go before the world.
    void TearDown() override {
        world.reset();
        AIFixture::TearDown();
        content.reset();
    }

    // The floor box is 1 high and centred at y = -0.5, so its top is y = 0 and the 0.3 sphere at y
    // = 0.3 just touches it. GroundColliderLayers 256 is 1 << 8, the floor's layer 8. Off has no
    // transitions, so the chain ends by falling back to Idle.
    static constexpr const char* SCENE = R"(
      {"name": "Floor", "layer": 8, "transform": {"position": [0, -0.5, 0]}, "components": [
        {"type": "engine.physics3d.BoxCollider", "Size": [12, 1, 12]},
        {"type": "engine.nav.NavMeshSurface", "Size": [12, 1, 12]}]},
      {"name": "Tumbo", "transform": {"position": [0, 0.3, 0]}, "components": [
        {"type": "engine.physics3d.SphereCollider", "Radius": 0.3},
        {"type": "engine.physics3d.Rigidbody", "Mass": 1, "IsKinematic": true},
        {"type": "engine.nav.NavMeshAgent", "BaseOffset": 0.3},
        {"type": "Pim.AI.CharacterAI", "DefaultState": {"ref": "Tumbo/Idle"}}],
       "children": [{"name": "Idle", "components": [{"type": "Test.Hold"}], "children": [
         {"name": "Picked", "components": [{"type": "Pim.AI.InputReceivedInterrupt",
           "Transitions": [{"NextState": {"ref": "Tumbo/Idle/On"}}]}]},
         {"name": "Poked", "components": [{"type": "Pim.AI.PointerInterrupt"}]},
         {"name": "On", "components": [{"type": "Pim.AI.TurnOnRobotPhysics",
           "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Lift"}}]}]},
         {"name": "Lift", "components": [{"type": "Pim.AI.LiftRobotBehaviour",
           "DragHandlePrefab": "AIDragHandle", "GroundColliderLayers": 256,
           "LiftAboveGround": 1.5, "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Settle"}}]}]},
         {"name": "Settle", "components": [{"type": "Pim.AI.WaitUntilStationary",
           "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Off"}}]}]},
         {"name": "Off", "components": [{"type": "Pim.AI.TurnOffRobotPhysics",
           "AnimateBackToFloor": {"Duration": 0.3}}]}]}]})";

    // A finger coming down from above onto the floor at (x, 0, z).
    static engine::Ray FingerAt(float x, float z) {
        // Origin plus direction gives (x, 0, z), so the ray meets the floor's top exactly at the
        // requested point.
        return engine::Ray({x, 10.0F, z - 5.0F}, glm::vec3(0.0F, -10.0F, 5.0F));
    }
    AIInputReceiver& Receiver() { return *Object("Tumbo").GetComponent<AIInputReceiver>(); }
    std::string Doing() {
        AIBehaviour* state = Get<CharacterAI>("Tumbo").CurrentState();
        return state != nullptr ? std::string(state->ObjectName()) : "";
    }
    // Inactive objects are searched too, so a handle that was merely switched off still counts as
    // left behind.
    engine::GameObject* AnyHandle() {
        return engine::FindByName("AIDragHandle", engine::IncludeInactive::Yes);
    }

private:
    std::unique_ptr<engine::physics3d::PhysicsWorld> world;
    std::unique_ptr<engine::Content> content;
};

TEST_F(Lift, AFingerLiftsTheRobotAndLettingGoSetsItBackOnTheMesh) {
    Step(2);
    auto& body = Get<engine::physics3d::Rigidbody>("Tumbo");
    auto& agent = Get<engine::nav::NavMeshAgent>("Tumbo");
    Receiver().Select(0, FingerAt(2.0F, 1.0F));
    Step(5);
    EXPECT_EQ(Doing(), "Lift");
    EXPECT_FALSE(body.IsKinematic()) << "physics has the robot";
    EXPECT_FALSE(agent.Enabled());
    ASSERT_NE(AnyHandle(), nullptr);
    // At 0.02 s a frame this is 1.2 s for the spring to pull the robot up.
    Step(60);
    const glm::vec3 held = Object("Tumbo").GetTransform().Position();
    // The robot rests at 0.3, so 0.8 proves a real lift without requiring the spring to have
    // settled at its full height.
    EXPECT_GT(held.y, 0.8F) << "lifted towards 1.5 m above the finger's floor point";
    EXPECT_LT(glm::distance(glm::vec2(held.x, held.z), glm::vec2(2.0F, 1.0F)), 0.8F);

    // The pointer id must match the one given to Select. The target moves about 4.5 m across the
    // floor, so the 0.8 m bound below cannot hold by staying put.
    Receiver().Drag(0, FingerAt(-2.0F, -1.0F));
    Step(60);
    const glm::vec3 moved = Object("Tumbo").GetTransform().Position();
    EXPECT_LT(glm::distance(glm::vec2(moved.x, moved.z), glm::vec2(-2.0F, -1.0F)), 0.8F);

    Receiver().Release(0);
    Step(2);
    EXPECT_EQ(AnyHandle(), nullptr) << "the handle goes in the step after the release";
    // Six seconds leave room for settling, the 0.3 s animation back to the floor and the return to
    // Idle.
    Step(300);
    EXPECT_EQ(Doing(), "Idle");
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_TRUE(agent.Enabled());
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_NEAR(Object("Tumbo").GetTransform().Position().y, 0.3F, 0.1F) << "standing on the floor";
}

TEST_F(Lift, AnInterruptOrADisableInMidLiftLeavesNoHandleBehind) {
    struct Row {
        std::string name;
        bool disable;
    };
    // Both rows run in the same scene, so the second starts from whatever state the first has
    // recovered to.
    for (const Row& row :
         {Row{"pre-empted by an interrupt", false}, Row{"character disabled", true}}) {
        SCOPED_TRACE(row.name);
        Step(2);
        Receiver().Select(0, FingerAt(1.0F, 0.0F));
        Step(10);
        ASSERT_EQ(Doing(), "Lift");
        ASSERT_NE(AnyHandle(), nullptr);
        if (row.disable) {
            Get<CharacterAI>("Tumbo").SetEnabled(false);
        } else {
            Get<PointerInterrupt>("Poked").Activate();
        }
        // The finger is still down here, so the handle's disappearance cannot be put down to the
        // release that follows.
        Step(3);
        EXPECT_EQ(AnyHandle(), nullptr);
        Receiver().Release(0);
        Get<CharacterAI>("Tumbo").SetEnabled(true);
        // Gives the robot time to come to rest and return to Idle before the next row touches it
        // again.
        Step(200);
    }
}

}  // namespace
}  // namespace Pim::AI
