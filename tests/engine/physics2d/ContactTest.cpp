// Contact notifications: enter, stay and exit for collisions and triggers, delivered after the
// step to the components of both objects (and of each collider's body), exits when a collider
// goes, and never a call into a destroyed component. Each story drops a box on a floor.
#include <string>

#include "tests/engine/physics2d/PhysicsFixture.h"

namespace engine::physics2d::testing {
namespace {

using Strings = std::vector<std::string>;

const std::string HEARING_FLOOR =
    R"({"name": "Floor", "layer": 8, "transform": {"position": [0, -0.5]},
    "components": [{"type": "engine.physics2d.BoxCollider2D", "Size": [40, 1]},
                   {"type": "Test.ContactRecorder"}]})";

// A box whose bottom is 1.5 m above the floor.
const std::string HEARING_BOX = R"({"name": "Box", "layer": 4, "transform": {"position": [0, 2]},
    "components": [{"type": "engine.physics2d.Body2D", "AllowSleep": false},
                   {"type": "engine.physics2d.BoxCollider2D"},
                   {"type": "Test.ContactRecorder"}]})";

class ContactTest : public PhysicsFixture {
protected:
    ContactRecorder& Recorder(const std::string& path) { return Get<ContactRecorder>(path); }
    // Steps until the box's recorder has heard of something.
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

    // Lifted off by code: the pair ends in the next step.
    Object("Box").GetTransform().SetPosition({0.0F, 5.0F, 0.0F});
    Step();
    EXPECT_EQ(Recorder("Box").Entries.back().What, "CollisionExit Floor");
    EXPECT_EQ(Recorder("Floor").Entries.back().What, "CollisionExit Box");
    EXPECT_TRUE(Recorder("Box").Entries.back().Contacts.empty());
    Step(5);
    EXPECT_EQ(Recorder("Box").Count("CollisionExit Floor"), 1);
    EXPECT_EQ(Recorder("Box").Entries.size(), 5U);
    EXPECT_EQ(World().TouchingPairCount(), 0);
}

TEST_F(ContactTest, AnEnterCarriesTheContactPointsNormalAndTheSpeedOfTheImpactFromEachSide) {
    Load(HEARING_FLOOR + "," + HEARING_BOX);
    StepToFirstContact();
    const ContactRecorder::Entry& box = Recorder("Box").Entries.front();
    const ContactRecorder::Entry& floor = Recorder("Floor").Entries.front();
    // Fallen 1.5 m: about 5.4 m/s, taken before the step resolved the contact.
    const float speed = std::sqrt(2.0F * 9.81F * 1.5F);
    EXPECT_NEAR(box.RelativeVelocity.y, speed, 0.3F);  // the floor's less the box's: upwards
    EXPECT_NEAR(floor.RelativeVelocity.y, -speed, 0.3F);
    ASSERT_EQ(box.Contacts.size(), 2U);  // a box flat on a floor touches at two corners
    for (const ContactPoint2D& point : box.Contacts) {
        EXPECT_NEAR(point.Normal.y, 1.0F, 1e-4F);  // from the floor towards the box
        EXPECT_NEAR(std::abs(point.Point.x), 0.5F, 0.02F);
        EXPECT_NEAR(point.Point.y, 0.0F, 0.2F);
        EXPECT_NEAR(point.RelativeVelocity.y, speed, 0.3F);
    }
    ASSERT_EQ(floor.Contacts.size(), 2U);
    EXPECT_NEAR(floor.Contacts[0].Normal.y, -1.0F, 1e-4F);
    EXPECT_EQ(box.OwnCollider, "Box");
    EXPECT_EQ(floor.OtherBody, "Box");
    EXPECT_EQ(box.OtherBody, "");  // the floor has no body

    Step(20);
    // At rest, a stay reports the weight the floor holds up: m g dt per step over two points.
    const ContactRecorder::Entry& resting = Recorder("Box").Entries.back();
    ASSERT_EQ(resting.Contacts.size(), 2U);
    const float impulse = resting.Contacts[0].NormalImpulse + resting.Contacts[1].NormalImpulse;
    EXPECT_NEAR(impulse, 1.0F * 9.81F * 0.02F, 0.02F);
    EXPECT_NEAR(resting.RelativeVelocity.y, 0.0F, 0.05F);
}

TEST_F(ContactTest, NotificationsComeAfterTheStepWithTransformsAlreadyFollowed) {
    Load(HEARING_FLOOR + "," + HEARING_BOX);
    float seenInCallback = 0.0F;
    float bodyInCallback = 0.0F;
    Recorder("Box").Then = [&](const ContactRecorder::Entry& entry) {
        seenInCallback = entry.OwnPosition.y;
        bodyInCallback = Get<Body2D>("Box").Position().y;
    };
    StepToFirstContact();
    EXPECT_EQ(seenInCallback, bodyInCallback);
    EXPECT_EQ(seenInCallback, Object("Box").GetTransform().Position().y);
}

TEST_F(ContactTest, ATriggerReportsEnterStayAndExitToBothAndNoCollision) {
    Load(HEARING_FLOOR + "," + HEARING_BOX +
         R"(, {"name": "Zone", "transform": {"position": [0, 1.2]},
        "components": [{"type": "engine.physics2d.BoxCollider2D", "Size": [4, 0.2],
                        "IsTrigger": true},
                       {"type": "Test.ContactRecorder"}]})");
    StepToFirstContact();
    EXPECT_EQ(Recorder("Box").Kinds(), Strings{"TriggerEnter Zone"});
    EXPECT_EQ(Recorder("Zone").Kinds(), Strings{"TriggerEnter Box"});
    ASSERT_TRUE(StepUntil([&] { return Recorder("Zone").Count("TriggerExit Box") == 1; }, 100));
    const int stays = Recorder("Zone").Count("TriggerStay Box");
    EXPECT_GE(stays, 2);
    EXPECT_EQ(Recorder("Zone").Entries.size(), static_cast<std::size_t>(stays) + 2U);
    EXPECT_EQ(Recorder("Box").Count("TriggerExit Zone"), 1);
    Step(30);
    EXPECT_EQ(Recorder("Zone").Entries.size(), static_cast<std::size_t>(stays) + 2U);
    EXPECT_EQ(Recorder("Box").Count("CollisionEnter Floor"), 1);
    EXPECT_EQ(Recorder("Zone").Count("CollisionEnter Box"), 0);
}

TEST_F(ContactTest, ABodyHearsWhatItsChildCollidersTouch) {
    Load(HEARING_FLOOR + R"(, {"name": "Robot", "transform": {"position": [0, 2]},
        "components": [{"type": "engine.physics2d.Body2D"},
                       {"type": "Test.ContactRecorder"}],
        "children": [{"name": "Wheel", "components": [
            {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.5},
            {"type": "Test.ContactRecorder"}]}]})");
    ASSERT_TRUE(StepUntil([&] { return !Recorder("Robot/Wheel").Entries.empty(); }, 100));
    EXPECT_EQ(Recorder("Robot/Wheel").Kinds(), Strings{"CollisionEnter Floor"});
    EXPECT_EQ(Recorder("Robot").Kinds(), Strings{"CollisionEnter Floor"});
    EXPECT_EQ(Recorder("Robot").Entries[0].OwnCollider, "Wheel");
    EXPECT_EQ(Recorder("Robot").Entries[0].OtherObject, "Floor");
    EXPECT_EQ(Recorder("Floor").Entries[0].OtherObject, "Wheel");
    EXPECT_EQ(Recorder("Floor").Entries[0].OtherBody, "Robot");
    EXPECT_EQ(Recorder("Floor").Kinds(), Strings{"CollisionEnter Wheel"});
}

TEST_F(ContactTest, DisablingAColliderOrItsObjectSendsTheExitsAtOnce) {
    struct Case {
        const char* What;
        std::function<void(ContactTest&)> Act;
    };
    const Case cases[] = {
        {"the collider", [](ContactTest& t) { t.Get<BoxCollider2D>("Box").SetEnabled(false); }},
        {"the body", [](ContactTest& t) { t.Get<Body2D>("Box").SetEnabled(false); }},
        {"the object", [](ContactTest& t) { t.Object("Box").SetActive(false); }},
        {"the floor's object", [](ContactTest& t) { t.Object("Floor").SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Load(HEARING_FLOOR + "," + HEARING_BOX);
        StepToFirstContact();
        Step(2);
        c.Act(*this);
        // Before any further step. A component on an object that went inactive hears nothing.
        const bool boxActive = Object("Box").ActiveInHierarchy();
        const bool floorActive = Object("Floor").ActiveInHierarchy();
        EXPECT_EQ(Recorder("Floor").Count("CollisionExit Box"), floorActive ? 1 : 0);
        EXPECT_EQ(Recorder("Box").Count("CollisionExit Floor"), boxActive ? 1 : 0);
        EXPECT_EQ(World().TouchingPairCount(), 0);
        Step(3);
        EXPECT_EQ(Recorder("Floor").Count("CollisionStay Box"), 2);
        EXPECT_EQ(Recorder("Floor").Count("CollisionExit Box"), floorActive ? 1 : 0);
        Object("Box").SetActive(true);
        Object("Floor").SetActive(true);
        DestroyImmediate(Object("Box"));
        DestroyImmediate(Object("Floor"));
    }
}

TEST_F(ContactTest, ABodyThatStopsBeingSimulatedEndsItsPairsAfterTheNextStep) {
    Load(HEARING_FLOOR + "," + HEARING_BOX);
    StepToFirstContact();
    Get<Body2D>("Box").SetSimulated(false);
    EXPECT_EQ(Recorder("Floor").Count("CollisionExit Box"), 0);
    Step();
    EXPECT_EQ(Recorder("Floor").Count("CollisionExit Box"), 1);
    EXPECT_EQ(Recorder("Box").Count("CollisionExit Floor"), 1);
    Get<Body2D>("Box").SetSimulated(true);
    Step();
    EXPECT_EQ(Recorder("Box").Count("CollisionEnter Floor"), 2);
}

TEST_F(ContactTest, ADestroyedBoxLeavesItsFloorAnExitAndHearsNothingItself) {
    Load(HEARING_FLOOR + "," + HEARING_BOX);
    StepToFirstContact();
    Destroy(Object("Box"));  // at the end of the next frame, after its step
    Step();
    EXPECT_EQ(Recorder("Floor").Kinds(),
              (Strings{"CollisionEnter Box", "CollisionStay Box", "CollisionExit Box"}));
    EXPECT_EQ(FindByName("Box"), nullptr);
    EXPECT_EQ(World().TouchingPairCount(), 0);
    Step(3);
    EXPECT_EQ(Recorder("Floor").Entries.size(), 3U);
}

TEST_F(ContactTest, ACallbackThatDestroysTheOtherSideIsTheLastCallOfThatPair) {
    Load(HEARING_FLOOR + "," + HEARING_BOX);
    // The box's recorder is called first (it was made second, but a pair tells its older
    // collider first): so the floor destroys the box on hearing it.
    int floorHeard = 0;
    int boxHeardAfter = 0;
    bool boxGone = false;
    Recorder("Floor").Then = [&](const ContactRecorder::Entry&) {
        ++floorHeard;
        if (!boxGone) {
            boxGone = true;
            DestroyImmediate(Object("Box"));
        }
    };
    Recorder("Box").Then = [&](const ContactRecorder::Entry&) {
        if (boxGone) {
            ++boxHeardAfter;
        }
    };
    ASSERT_TRUE(StepUntil([&] { return floorHeard > 0; }, 100));
    EXPECT_TRUE(boxGone);
    EXPECT_EQ(boxHeardAfter, 0);
    EXPECT_EQ(Recorder("Floor").Kinds(), (Strings{"CollisionEnter Box", "CollisionExit Box"}));
    Step(3);
    EXPECT_EQ(Recorder("Floor").Entries.size(), 2U);
}

TEST_F(ContactTest, WhenACallbackEndsThePairItHearsBothSidesHearEnterThenExit) {
    // The floor, the older collider, hears first and switches the box's collider off: the exit
    // reaches the floor at once, and the box, which had not heard yet, hears the enter and then
    // the exit, for the two did touch. Whichever side hears first, no one hears an exit before
    // its enter. The same for a sensor.
    for (const bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "collision");
        Load(HEARING_FLOOR + "," + HEARING_BOX);
        Get<BoxCollider2D>("Floor").SetIsTrigger(trigger);
        const std::string kind = trigger ? "Trigger" : "Collision";
        Recorder("Floor").Then = [&](const ContactRecorder::Entry& entry) {
            if (entry.What == kind + "Enter Box") {
                Get<BoxCollider2D>("Box").SetEnabled(false);
            }
        };
        ASSERT_TRUE(StepUntil([&] { return !Recorder("Floor").Entries.empty(); }, 100));
        EXPECT_EQ(Recorder("Floor").Kinds(), (Strings{kind + "Enter Box", kind + "Exit Box"}));
        EXPECT_EQ(Recorder("Box").Kinds(), (Strings{kind + "Enter Floor", kind + "Exit Floor"}));
        Step(3);
        EXPECT_EQ(Recorder("Floor").Entries.size(), 2U);
        EXPECT_EQ(Recorder("Box").Entries.size(), 2U);
        DestroyImmediate(Object("Box"));
        DestroyImmediate(Object("Floor"));
    }
}

TEST_F(ContactTest, APairEndedByAnotherPairsCallbackIsToldWholeOrNotAtAll) {
    // Two boxes land in the same step; the box's callback switches the twin's collider off. If
    // the twin's pair came first it was told and now ends; if it comes later it is not reported.
    // Either way, each side hears an enter and its exit, or nothing.
    Load(HEARING_FLOOR + "," + HEARING_BOX +
         R"(, {"name": "Twin", "transform": {"position": [3, 2]},
        "components": [{"type": "engine.physics2d.Body2D", "AllowSleep": false},
                       {"type": "engine.physics2d.BoxCollider2D"},
                       {"type": "Test.ContactRecorder"}]})");
    Recorder("Box").Then = [&](const ContactRecorder::Entry& entry) {
        if (entry.What == "CollisionEnter Floor") {
            Get<BoxCollider2D>("Twin").SetEnabled(false);
        }
    };
    ASSERT_TRUE(StepUntil([&] { return !Recorder("Box").Entries.empty(); }, 100));
    Step(2);
    const Strings twin = Recorder("Twin").Kinds();
    EXPECT_TRUE(twin.empty() || twin == (Strings{"CollisionEnter Floor", "CollisionExit Floor"}));
    const int floorHeard = Recorder("Floor").Count("CollisionEnter Twin") +
                           Recorder("Floor").Count("CollisionExit Twin");
    EXPECT_EQ(floorHeard, twin.empty() ? 0 : 2);
    EXPECT_EQ(Recorder("Floor").Count("CollisionStay Twin"), 0);
}

TEST_F(ContactTest, ACallbackMayDestroyItsOwnObjectAndTheRestOfTheStepGoesOn) {
    // Two boxes land in the same step; the first to hear destroys itself.
    Load(HEARING_FLOOR + "," + HEARING_BOX +
         R"(, {"name": "Twin", "transform": {"position": [3, 2]},
        "components": [{"type": "engine.physics2d.Body2D"},
                       {"type": "engine.physics2d.BoxCollider2D"},
                       {"type": "Test.ContactRecorder"}]})");
    Recorder("Box").Then = [&](const ContactRecorder::Entry&) { DestroyImmediate(Object("Box")); };
    ASSERT_TRUE(StepUntil([&] { return FindByName("Box") == nullptr; }, 100));
    EXPECT_EQ(Recorder("Twin").Kinds(), Strings{"CollisionEnter Floor"});
    EXPECT_EQ(Recorder("Floor").Count("CollisionEnter Twin"), 1);
    EXPECT_EQ(Recorder("Floor").Count("CollisionExit Box"), 1);
    Step(2);
    EXPECT_EQ(Recorder("Floor").Count("CollisionStay Twin"), 2);
}

TEST_F(ContactTest, ADisabledComponentHearsNothing) {
    Load(HEARING_FLOOR + "," + HEARING_BOX);
    Recorder("Floor").SetEnabled(false);
    StepToFirstContact();
    Step(5);
    EXPECT_TRUE(Recorder("Floor").Entries.empty());
    EXPECT_EQ(Recorder("Box").Entries.size(), 6U);
}

TEST_F(ContactTest, IsTouchingLayersAsksTheLayersOfWhatTouchesNow) {
    Load(HEARING_FLOOR + "," + HEARING_BOX);
    const Body2D& body = Get<Body2D>("Box");
    const BoxCollider2D& collider = Get<BoxCollider2D>("Box");
    EXPECT_FALSE(body.IsTouchingLayers());
    StepToFirstContact();
    struct Case {
        std::uint32_t Mask;
        bool Touching;
    };
    const Case cases[] = {
        {ALL_LAYERS, true}, {1U << 8U, true},   {(1U << 8U) | (1U << 30U), true},
        {1U << 4U, false},  {1U << 31U, false}, {0U, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(body.IsTouchingLayers(c.Mask), c.Touching) << c.Mask;
        EXPECT_EQ(collider.IsTouchingLayers(c.Mask), c.Touching) << c.Mask;
    }
    EXPECT_TRUE(collider.IsTouching(Get<BoxCollider2D>("Floor")));
    Object("Box").GetTransform().SetPosition({0.0F, 5.0F, 0.0F});
    Step();
    EXPECT_FALSE(body.IsTouchingLayers());
    EXPECT_FALSE(collider.IsTouching(Get<BoxCollider2D>("Floor")));
}

}  // namespace
}  // namespace engine::physics2d::testing
