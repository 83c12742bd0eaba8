// 3D contact notifications: enter, stay and exit for collisions and triggers, delivered after the
// step to the components of both objects (and of each collider's body), exits when a collider
// goes, and never a call into a destroyed component. Most stories drop a box on a floor.
#include <string>

#include "engine/core/Object.h"
#include "engine/physics3d/BoxCollider.h"
#include "tests/engine/physics3d/BodyFixture.h"

namespace engine::physics3d::testing {
namespace {

using Strings = std::vector<std::string>;

const std::string HEARING_FLOOR = R"({"name": "Floor", "transform": {"position": [0, -0.5, 0]},
    "components": [{"type": "engine.physics3d.BoxCollider", "Size": [40, 1, 40]},
                   {"type": "Test.ContactRecorder3D"}]})";

// A 1 m box whose bottom is 1.5 m above the floor.
const std::string HEARING_BOX = R"({"name": "Box", "transform": {"position": [0, 2, 0]},
    "components": [{"type": "engine.physics3d.Rigidbody", "AllowSleep": false},
                   {"type": "engine.physics3d.BoxCollider"},
                   {"type": "Test.ContactRecorder3D"}]})";

class ContactTest : public BodyFixture {
protected:
    void StepToFirstContact() {
        ASSERT_TRUE(StepUntil([&] { return !Recorder("Box").Entries.empty(); }, 100));
    }
};

TEST_F(ContactTest, ALandingBoxAndItsFloorHearEnterThenStayEveryStepThenExit) {
    Load(HEARING_FLOOR + "," + HEARING_BOX);
    StepToFirstContact();
    const int landed = Frame();
    EXPECT_EQ(Recorder("Box").Kinds(), Strings{"CollisionEnter Floor"});
    EXPECT_EQ(Recorder("Floor").Kinds(), Strings{"CollisionEnter Box"});

    Step(3);
    EXPECT_EQ(Recorder("Box").Kinds(), (Strings{"CollisionEnter Floor", "CollisionStay Floor",
                                                "CollisionStay Floor", "CollisionStay Floor"}));
    EXPECT_EQ(Recorder("Floor").Count("CollisionStay Box"), 3);
    EXPECT_EQ(Recorder("Box").Entries.back().Frame, landed + 3);
    EXPECT_EQ(World().TouchingPairCount(), 1U);

    // Lifted off by code: the pair ends in the next step.
    Object("Box").GetTransform().SetPosition({0.0F, 5.0F, 0.0F});
    Step();
    EXPECT_EQ(Recorder("Box").Entries.back().What, "CollisionExit Floor");
    EXPECT_EQ(Recorder("Floor").Entries.back().What, "CollisionExit Box");
    EXPECT_TRUE(Recorder("Box").Entries.back().Contacts.empty());
    Step(5);
    EXPECT_EQ(Recorder("Box").Count("CollisionExit Floor"), 1);
    EXPECT_EQ(Recorder("Box").Entries.size(), 5U);
    EXPECT_EQ(World().TouchingPairCount(), 0U);
}

TEST_F(ContactTest, AnEnterCarriesItsPointsTheNormalAndTheSpeedOfTheImpactFromEachSide) {
    Load(HEARING_FLOOR + "," + HEARING_BOX);
    StepToFirstContact();
    const ContactRecorder3D::Entry& box = Recorder("Box").Entries.front();
    const ContactRecorder3D::Entry& floor = Recorder("Floor").Entries.front();
    // Fallen 1.5 m: about 5.4 m/s, taken before the step pushed the two apart.
    const float speed = std::sqrt(2.0F * 9.81F * 1.5F);
    EXPECT_NEAR(box.RelativeVelocity.y, speed, 0.3F);  // the floor's less the box's: upwards
    EXPECT_NEAR(floor.RelativeVelocity.y, -speed, 0.3F);
    ASSERT_GE(box.Contacts.size(), 3U);  // a box flat on a floor touches at its corners
    float impulse = 0.0F;
    for (const ContactPoint& point : box.Contacts) {
        EXPECT_NEAR(point.Normal.y, 1.0F, 1e-4F);  // from the floor towards the box
        EXPECT_NEAR(std::abs(point.Point.x), 0.5F, 0.02F);
        EXPECT_NEAR(point.Point.y, 0.0F, 0.2F);
        impulse += point.NormalImpulse;
    }
    EXPECT_GT(impulse, 0.0F);
    ASSERT_EQ(floor.Contacts.size(), box.Contacts.size());
    EXPECT_NEAR(floor.Contacts[0].Normal.y, -1.0F, 1e-4F);
    EXPECT_EQ(box.OwnCollider, "Box");
    EXPECT_EQ(floor.OtherBody, "Box");
    EXPECT_EQ(box.OtherBody, "");  // the floor has no body
}

TEST_F(ContactTest, DestroyingOrDisablingOneSideSendsTheExitAtOnceAndNothingToTheDestroyed) {
    struct Row {
        const char* name;
        void (*end)(GameObject& box);
        bool boxHearsExit;
    };
    const Row rows[] = {
        {"the box destroyed", [](GameObject& box) { DestroyImmediate(box); }, false},
        {"the box's collider disabled",
         [](GameObject& box) { box.GetComponent<BoxCollider>()->SetEnabled(false); }, true},
        {"the box's body disabled",
         [](GameObject& box) { box.GetComponent<Rigidbody>()->SetEnabled(false); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load(HEARING_FLOOR + "," + HEARING_BOX);
        StepToFirstContact();
        Step(2);
        ContactRecorder3D& floor = Recorder("Floor");
        ContactRecorder3D& box = Recorder("Box");
        const std::size_t boxHeard = box.Entries.size();
        const Ref<ContactRecorder3D> boxAlive(&box);
        row.end(Object("Box"));
        // At once, before any step.
        EXPECT_EQ(floor.Entries.back().What, "CollisionExit Box");
        if (row.boxHearsExit) {
            EXPECT_EQ(box.Entries.back().What, "CollisionExit Floor");
            EXPECT_EQ(box.Entries.size(), boxHeard + 1);
        } else {
            EXPECT_FALSE(boxAlive);
        }
        Step(5);
        EXPECT_EQ(floor.Count("CollisionExit Box"), 1);
        EXPECT_EQ(floor.Entries.back().What, "CollisionExit Box");
        DestroyImmediate(Object("Floor"));
        if (GameObject* left = FindByName("Box", IncludeInactive::Yes)) {
            DestroyImmediate(*left);
        }
        EXPECT_EQ(World().TouchingPairCount(), 0U);
    }
}

TEST_F(ContactTest, ACallbackThatEndsThePairLeavesTheUntoldSideOutOfIt) {
    Load(HEARING_FLOOR + "," + HEARING_BOX);
    // The floor joined first, so it hears the enter first, and takes the box's collider away.
    Recorder("Floor").Then = [&](const ContactRecorder3D::Entry& entry) {
        if (entry.What == "CollisionEnter Box") {
            Get<BoxCollider>("Box").SetEnabled(false);
        }
    };
    ASSERT_TRUE(StepUntil([&] { return !Recorder("Floor").Entries.empty(); }, 100));
    EXPECT_EQ(Recorder("Floor").Kinds(), (Strings{"CollisionEnter Box", "CollisionExit Box"}));
    EXPECT_TRUE(Recorder("Box").Entries.empty());
    Step(3);
    EXPECT_EQ(Recorder("Floor").Entries.size(), 2U);
    EXPECT_TRUE(Recorder("Box").Entries.empty());
}

TEST_F(ContactTest, ABoxFallsThroughATriggerAndBothHearEnterStaysAndExit) {
    Load(HEARING_FLOOR + "," +
         R"({"name": "Zone", "transform": {"position": [0, 4, 0]},
             "components": [{"type": "engine.physics3d.BoxCollider", "IsTrigger": true,
                             "Size": [3, 1, 3]},
                            {"type": "Test.ContactRecorder3D"}]},
            {"name": "Box", "transform": {"position": [0, 6, 0]},
             "components": [{"type": "engine.physics3d.Rigidbody", "AllowSleep": false},
                            {"type": "engine.physics3d.BoxCollider"},
                            {"type": "Test.ContactRecorder3D"}]})");
    ASSERT_TRUE(StepUntil([&] { return !Recorder("Box").Entries.empty(); }, 100));
    EXPECT_EQ(Recorder("Box").Kinds(), Strings{"TriggerEnter Zone"});
    EXPECT_EQ(Recorder("Zone").Kinds(), Strings{"TriggerEnter Box"});
    ASSERT_TRUE(StepUntil([&] { return Recorder("Zone").Count("TriggerExit Box") == 1; }, 100));
    EXPECT_GT(Recorder("Zone").Count("TriggerStay Box"), 1);
    EXPECT_EQ(Recorder("Box").Entries.back().What, "TriggerExit Zone");
    // The trigger never held the box up: it went on to the floor.
    ASSERT_TRUE(StepUntil([&] { return Recorder("Box").Count("CollisionEnter Floor") == 1; }));
    EXPECT_EQ(Recorder("Zone").Count("TriggerEnter Box"), 1);
    EXPECT_TRUE(Recorder("Floor").Count("TriggerEnter Box") == 0);
}

TEST_F(ContactTest, KinematicBodiesMakeTriggerNoticesButNoCollisionsWithFixedColliders) {
    // A kinematic block sits in the floor, with a trigger child: the block's collision with the
    // floor is no collision, but its trigger meeting the floor is.
    Load(HEARING_FLOOR + "," + R"({"name": "Block", "transform": {"position": [0, 0, 0]},
        "components": [{"type": "engine.physics3d.Rigidbody", "IsKinematic": true},
                       {"type": "engine.physics3d.BoxCollider"},
                       {"type": "Test.ContactRecorder3D"}],
        "children": [{"name": "Sensor", "components": [
            {"type": "engine.physics3d.BoxCollider", "IsTrigger": true, "Size": [2, 2, 2]}]}]})");
    Step(3);
    // The body's object hears what its trigger child meets.
    EXPECT_EQ(Recorder("Block").Kinds(),
              (Strings{"TriggerEnter Floor", "TriggerStay Floor", "TriggerStay Floor"}));
    EXPECT_EQ(Recorder("Floor").Count("TriggerEnter Sensor"), 1);
    EXPECT_EQ(Recorder("Floor").Count("CollisionEnter Block"), 0);
}

TEST_F(ContactTest, TheBodysObjectHearsTheContactsOfTheCollidersBelowIt) {
    Load(HEARING_FLOOR + "," + R"({"name": "Cart", "transform": {"position": [0, 2, 0]},
        "components": [{"type": "engine.physics3d.Rigidbody", "AllowSleep": false},
                       {"type": "Test.ContactRecorder3D"}],
        "children": [{"name": "Wheel", "transform": {"position": [1, -1, 0]},
            "components": [{"type": "engine.physics3d.SphereCollider", "Radius": 0.5}]},
                     {"name": "Other", "transform": {"position": [-1, -1, 0]},
            "components": [{"type": "engine.physics3d.SphereCollider", "Radius": 0.5}]}]})");
    ASSERT_TRUE(StepUntil([&] { return Recorder("Cart").Entries.size() >= 2; }, 100));
    // Each collider is its own pair with the floor; both are the cart's.
    Strings own;
    for (const ContactRecorder3D::Entry& entry : Recorder("Cart").Entries) {
        if (entry.What == "CollisionEnter Floor") {
            own.push_back(entry.OwnCollider);
        }
    }
    std::sort(own.begin(), own.end());
    EXPECT_EQ(own, (Strings{"Other", "Wheel"}));
    EXPECT_EQ(World().TouchingPairCount(), 2U);
    EXPECT_EQ(Recorder("Floor").Count("CollisionEnter Wheel"), 1);
    EXPECT_EQ(Recorder("Floor").Count("CollisionEnter Other"), 1);
}

}  // namespace
}  // namespace engine::physics3d::testing
