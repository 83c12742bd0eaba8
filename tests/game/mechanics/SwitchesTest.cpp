/*
 * The tests here drive the switch-like level pieces: buttons, levers, keys and their holes, gears
 * and doors. Most of them build a small scene from JSON text, advance the fixture by steps, and
 * compare the lines that named listeners wrote to the shared Heard() record with the expected
 * sequence. The order of those lines is part of what is checked, so a piece that raises the right
 * events in another order fails. The record grows until it is cleared, so tests with several
 * phases empty it in between. The door tests differ: they build their object in code and read the
 * animator's parameters without stepping.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Joint2D.h"
#include "game/mechanics/Button.h"
#include "game/mechanics/Doors.h"
#include "game/mechanics/Gears.h"
#include "game/mechanics/Keys.h"
#include "game/mechanics/Lever.h"
#include "tests/game/mechanics/MechanicsFixture.h"

namespace Pim {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Testing::FLOOR;
using Testing::Heard;
using Testing::HeardBy;
using ::testing::IsEmpty;
using Testing::Listeners;
using Testing::MechanicsFixture;

// A plate 1 m above a spring anchor at the world origin (rest length 1), sliding straight up and
// down; its events go to
// listeners named after them. Without gravity and with a spring this soft, the plate stays
// where the test puts it for the two steps it is looked at.
std::string PlateButton(const std::string& fields) {
    // The given fields are spliced in ahead of "OnButtonPressed", so the argument must be empty or
    // end with a comma. The spring is anchored at the origin and the slider's angle of 90 keeps
    // the plate on the vertical line through it, so the plate's y is also the spring's length.
    return R"({"name": "Plate", "transform": {"position": [0, 1]}, "components": [
      {"type": "engine.physics2d.Body2D", "GravityScale": 0, "FreezeRotation": true},
      {"type": "engine.physics2d.BoxCollider2D", "Size": [2, 0.2]},
      {"type": "engine.physics2d.SpringJoint2D", "ConnectedAnchor": [0, 0],
       "DampingRatio": 1},
      {"type": "engine.physics2d.SliderJoint2D", "Angle": 90},
      {"type": "Pim.Button", "SpringStiffness": 0.01, )" +
           fields + R"("OnButtonPressed": )" + HeardBy("Pressed") + R"(, "OnButtonPressedOn": )" +
           HeardBy("On") + R"(, "OnButtonLowered": )" + HeardBy("Lowered") +
           R"(, "OnButtonRaised": )" + HeardBy("Raised") + R"(}]})" +
           Listeners({"Pressed", "On", "Lowered", "Raised"});
}

class Buttons : public MechanicsFixture {
public:
    // Puts the plate at each height in turn and lets two steps pass at each.
    void PressTo(const std::vector<float>& heights) {
        // Setting the transform only moves the plate; the button reacts when steps run. The plate
        // is left at the last height, so a later call continues from there.
        for (const float height : heights) {
            Object("Plate")->GetTransform().SetPosition({0.0F, height, 0.0F});
            Step(2);
        }
    }
};

TEST_F(Buttons, ACompressionButtonIsPressedOnlyBelowTheNeededFraction) {
    // No needed fraction is given in the scene, so the button's default is what the rows probe.
    Load(PlateButton(""));
    auto& button = Get<Button>("Plate");
    Step();
    struct Row {
        float height;  // spring length over rest length 1
        bool pressed;
    };
    // One button goes through all the rows in order, so each row also tests the change from the
    // row before. The limit is one half and is exclusive: a length of 0.5 of 1 is not a press,
    // 0.49 is. The last row shows that the button lets go again when the plate returns to its rest
    // height.
    for (const Row row : {Row{0.9F, false}, Row{0.5F, false}, Row{0.49F, true}, Row{1.0F, false}}) {
        SCOPED_TRACE(row.height);
        PressTo({row.height});
        EXPECT_EQ(button.Activated(), row.pressed);
    }
    // The scene gives the spring joint no frequency of its own, so the value read here comes from
    // the button's SpringStiffness, unscaled.
    EXPECT_EQ(Get<engine::physics2d::SpringJoint2D>("Plate").Frequency(), 0.01F)
        << "written each step";
}

TEST_F(Buttons, PressedEventsFollowEveryChangeUnlessStickyWhileLoweredAndRaisedAlwaysDo) {
    struct Row {
        const char* name;
        const char* fields;
        std::vector<std::string> story;
    };
    // Both rows play the same two presses and two releases. In the plain story a press gives
    // Lowered, Pressed with true, then On, while a release gives Raised and Pressed with false but
    // no On. In the sticky story the first press is reported in full, and after that only Lowered
    // and Raised are heard, so the button never reports false.
    const std::vector<Row> rows = {
        {"plain",
         "",
         {"Lowered hears", "Pressed hears true", "On hears", "Raised hears", "Pressed hears false",
          "Lowered hears", "Pressed hears true", "On hears", "Raised hears",
          "Pressed hears false"}},
        {"sticky",
         R"("StickyButton": true, )",
         {"Lowered hears", "Pressed hears true", "On hears", "Raised hears", "Lowered hears",
          "Raised hears"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both rows use the same object names, so the old plate and listeners must be gone before
        // the next load, or lookups by name could find the wrong ones. Each story also expects a
        // record that starts empty.
        ClearScene();
        Load(PlateButton(row.fields));
        Step();
        PressTo({0.3F, 1.0F, 0.3F, 1.0F});
        EXPECT_THAT(Heard(), ElementsAreArray(row.story));
    }
}

// A touch plate: two crates land on it; one is lifted away and the plate stays pressed; the
// crate with two colliders on one object counts once.
TEST_F(Buttons, ATouchButtonCountsDistinctObjectsOnItsPlate) {
    // The plate itself has no gravity, but the crate and the ball fall onto it under theirs. The
    // crate's two boxes are shifted 0.1 to either side of its centre, so both can rest on the
    // plate at once.
    Load(PlateButton(R"("ActivateByTouch": true, "SpringStiffness": 2, )") + R"(,
    {"name": "Crate", "transform": {"position": [-0.5, 1.8]}, "components": [
      {"type": "engine.physics2d.Body2D"},
      {"type": "engine.physics2d.BoxCollider2D", "Size": [0.5, 0.5], "Offset": [-0.1, 0]},
      {"type": "engine.physics2d.BoxCollider2D", "Size": [0.5, 0.5], "Offset": [0.1, 0]}]},
    {"name": "Ball", "transform": {"position": [0.6, 3]}, "components": [
      {"type": "engine.physics2d.Body2D"},
      {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.2}]})");
    auto& button = Get<Button>("Plate");
    Step(60);
    ASSERT_TRUE(button.Activated());
    // The scene text lists no CollisionCounter2D on the plate; the test relies on one having been
    // added to it by now. The count of 2 stands for the crate and the ball, where counting
    // colliders would give 3.
    auto& counter = Get<CollisionCounter2D>("Plate");
    EXPECT_EQ(counter.CurrentCollisions(), 2);
    // At x = 20 the ball is far outside the plate, which reaches only from -1 to 1, so its contact
    // ends while the crate stays.
    Object("Ball")->GetTransform().SetPosition({20.0F, 3.0F, 0.0F});
    Step(3);
    EXPECT_EQ(counter.CurrentCollisions(), 1);
    EXPECT_TRUE(button.Activated());
    // Destroying an object that is still touching has to lower the count too, otherwise the button
    // would stay pressed with nothing on it.
    engine::DestroyImmediate(*Object("Crate"));
    Step(2);
    EXPECT_FALSE(button.Activated());
    // There is one press and one release in the whole run: the second object arriving and the
    // first one leaving raise nothing, because the button stayed pressed throughout.
    EXPECT_THAT(Heard(), ElementsAre("Lowered hears", "Pressed hears true", "On hears",
                                     "Raised hears", "Pressed hears false"));
}

// An arm held to the world by a hinge, turned by the test (kinematic) or by its motor (dynamic).
std::string LeverArm(const std::string& bodyType, const float degrees) {
    // The box is 2 long and shifted up by 1, so the arm extends from the hinge at its origin to
    // one side only. The hinge sits on the same object that LeverJoint refers to.
    return R"({"name": "Arm", "transform": {"rotation": )" + std::to_string(degrees) +
           R"(}, "components": [
      {"type": "engine.physics2d.Body2D", "BodyType": ")" +
           bodyType + R"("},
      {"type": "engine.physics2d.BoxCollider2D", "Size": [0.2, 2], "Offset": [0, 1]},
      {"type": "engine.physics2d.HingeJoint2D", "UseLimits": true,
       "Limits": {"Min": -30, "Max": 30}},
      {"type": "Pim.Lever", "LeverJoint": {"ref": "Arm"}, "OnLeverPulled": )" +
           HeardBy("Pulled") + R"(, "OnLeverPulledOn": )" + HeardBy("On") + R"(}]})" +
           Listeners({"Pulled", "On"});
}

using Levers = MechanicsFixture;

TEST_F(Levers, CrossingSidesReportsTheSideLeftAndZeroCountsAsPositive) {
    Load(LeverArm("Kinematic", 5.0F));
    auto& lever = Get<Lever>("Arm");
    engine::Transform& arm = Object("Arm")->GetTransform();
    Step();
    EXPECT_TRUE(lever.IsOn());
    EXPECT_THAT(Heard(), IsEmpty()) << "no event at the start";
    struct Row {
        float degrees;
        bool on;
        std::vector<std::string> heard;  // this row's events
    };
    // The arm's angle carries over from row to row, starting at 5 degrees. The flag in the event
    // is the side the arm came from, so it is the opposite of IsOn() afterwards: going from 5 to
    // -3 leaves the lever off and reports true, followed by On. Going from -3 to 0 turns it on and
    // reports false, without On. From 0 to 4 the side is the same, so nothing is heard.
    const std::vector<Row> rows = {
        {-3.0F, false, {"Pulled hears true", "On hears"}},
        {0.0F, true, {"Pulled hears false"}},
        {4.0F, true, {}},
        {-1.0F, false, {"Pulled hears true", "On hears"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.degrees);
        Heard().clear();
        arm.SetEulerAngles({0.0F, 0.0F, row.degrees});
        Step(2);
        EXPECT_EQ(lever.IsOn(), row.on);
        EXPECT_THAT(Heard(), ElementsAreArray(row.heard));
    }
}

TEST_F(Levers, TheMotorDrivesTheArmToTheEndOfTheSideItIsOn) {
    Load(LeverArm("Dynamic", -5.0F));
    // Starting at -5 degrees, the arm is on the negative side, so the motor pushes it to the lower
    // limit of -30. It never passes zero on the way, which is why no event is expected.
    Step(50);
    EXPECT_NEAR(Get<engine::physics2d::HingeJoint2D>("Arm").JointAngle(), -30.0F, 1.0F);
    EXPECT_THAT(Heard(), IsEmpty());
}

// Three holes of a collection on a shelf, each a trigger; keys fall into them from above.
std::string KeyShelf() {
    std::string holes;
    const char* ids[] = {"Red", "Green", "Blue"};
    // The holes stand at x = 0, 3 and 6 with their centres at y = 1. Each trigger is 1 by 1, so it
    // covers heights from 0.5 to 1.5, below the keys' start at 3.
    for (int i = 0; i < 3; ++i) {
        holes += std::string(i > 0 ? "," : "") + R"({"name": ")" + ids[i] +
                 R"(Hole", "transform": {"position": [)" + std::to_string(i * 3) +
                 R"(, 1]}, "components": [
          {"type": "engine.physics2d.BoxCollider2D", "Size": [1, 1], "IsTrigger": true},
          {"type": "Pim.KeyHole", "KeyId": ")" +
                 ids[i] + R"(", "OnKeyFitAnimationStarted": )" + HeardBy("HoleStarted") +
                 R"(, "OnKeyFitAnimationEnded": )" + HeardBy("HoleEnded") + R"(}]})";
    }
    return R"({"name": "Shelf", "components": [{"type": "Pim.KeyHoleCollection",
      "OnKeyFit": )" +
           HeardBy("Fit") + R"(, "OnLastKeyFit": )" + HeardBy("LastFit") + R"(}], "children": [)" +
           holes + "]}" +
           Listeners({"KeyStarted", "KeyEnded", "HoleStarted", "HoleEnded", "Fit", "LastFit"}) +
           "," + FLOOR;
}

std::string FallingKey(const std::string& name, const std::string& id, const float x) {
    // The text begins with a comma because it is appended to KeyShelf(), which also supplies the
    // KeyStarted and KeyEnded listeners that the key's events refer to.
    return R"(, {"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) +
           R"(, 3]}, "components": [
      {"type": "engine.physics2d.Body2D"},
      {"type": "engine.physics2d.BoxCollider2D", "Size": [0.3, 0.3]},
      {"type": "Pim.Key", "KeyId": ")" +
           id + R"(", "Animation": {"Duration": 0.2},
       "OnKeyFitAnimationStarted": )" +
           HeardBy("KeyStarted") + R"(, "OnKeyFitAnimationEnded": )" + HeardBy("KeyEnded") + "}]}";
}

using Keys = MechanicsFixture;

TEST_F(Keys, AKeyFliesIntoItsHoleOnceAndTheCollectionCountsIt) {
    Load(KeyShelf() + FallingKey("RedKey", "Red", 0.0F));
    auto& key = Get<engine::physics2d::Body2D>("RedKey");
    ASSERT_TRUE(StepUntilHeard("HoleStarted hears"));
    EXPECT_THAT(Heard(), ElementsAre("KeyStarted hears", "HoleStarted hears"));
    // From the start of the flight the body is out of the simulation and kinematic, so gravity and
    // contacts cannot pull the key off its animated path.
    EXPECT_FALSE(key.Simulated());
    EXPECT_EQ(key.BodyType(), engine::physics2d::BodyType2D::Kinematic);
    // These steps must outlast the key's 0.2 s animation. The end is reported by the key first,
    // then the hole, and last by the collection, whose count therefore rises only once the key has
    // arrived.
    Step(15);
    EXPECT_THAT(Heard(), ElementsAre("KeyStarted hears", "HoleStarted hears", "KeyEnded hears",
                                     "HoleEnded hears", "Fit hears"));
    const glm::vec3 at = Object("RedKey")->GetTransform().Position();
    EXPECT_NEAR(at.x, 0.0F, 1e-4F);
    EXPECT_NEAR(at.y, 1.0F, 1e-4F);
    EXPECT_EQ(Get<KeyHoleCollection>("Shelf").HaveKeys(), 1);
}

// A fourth key fits into a filled hole too: the count goes past and nothing more is raised.
TEST_F(Keys, AWrongKeyFallsThroughAndTheThirdOfThreeKeysRaisesLastFitOnce) {
    Load(KeyShelf() + FallingKey("Stray", "Green", 0.0F) + FallingKey("A", "Red", 0.0F) +
         FallingKey("B", "Green", 3.0F) + FallingKey("C", "Blue", 6.0F) +
         FallingKey("Spare", "Blue", 6.2F));
    // The stray and the spare keys start where the red and blue keys are: move them later.
    Object("Stray")->GetTransform().SetPosition({0.0F, 6.0F, 0.0F});
    // Starting at 9, the spare reaches the blue hole well after key C, which falls from 3, so it
    // meets a hole that is already filled.
    Object("Spare")->GetTransform().SetPosition({6.0F, 9.0F, 0.0F});
    Step(150);
    const auto count = [](const std::string& line) {
        return std::count(Heard().begin(), Heard().end(), line);
    };
    // The four fits are A, B, C and the spare. The stray is green and falls through the red hole,
    // so it adds none.
    EXPECT_EQ(count("Fit hears"), 4);
    ASSERT_EQ(count("LastFit hears"), 1);
    const auto last = std::find(Heard().begin(), Heard().end(), "LastFit hears");
    EXPECT_EQ(std::count(Heard().begin(), last, "Fit hears"), 3)
        << "right after the third key's animation";
    // A key that does not match is never taken over by a hole, so its body keeps simulating. A
    // height below 0.5 puts it under the hole's lower edge.
    EXPECT_TRUE(Get<engine::physics2d::Body2D>("Stray").Simulated()) << "it lies on the floor";
    EXPECT_LT(Object("Stray")->GetTransform().Position().y, 0.5F);
}

// A scene event can send a key to its hole from afar; asked twice, it still fits once.
TEST_F(Keys, AnEventFitsAKeyIntoTheHoleItNames) {
    Load(KeyShelf() + R"(, {"name": "Far", "transform": {"position": [-5, 5]}, "components": [
      {"type": "Pim.Key", "KeyId": "Green", "Animation": {"Duration": 0.1}}]},
    {"name": "Remote", "components": [{"type": "Pim.Events.TimedEvent", "ActivateEvery": 0.04,
      "RestartAutomatically": false, "OnTimerActivated": [
        {"Target": {"ref": "Far"}, "Component": "Pim.Key", "Method": "FitInHole",
         "Argument": {"ref": "Shelf/GreenHole"}},
        {"Target": {"ref": "Far"}, "Component": "Pim.Key", "Method": "FitInHole",
         "Argument": {"ref": "Shelf/GreenHole"}}]}]})");
    // The far key has no body and no events wired, so only the hole and the collection are heard.
    // Both calls come from the same timer activation, so the second request arrives when the first
    // has already been made, and it must not start another fit.
    Step(20);
    EXPECT_THAT(Heard(), ElementsAre("HoleStarted hears", "HoleEnded hears", "Fit hears"));
    const glm::vec3 at = Object("Far")->GetTransform().Position();
    EXPECT_NEAR(at.x, 3.0F, 1e-4F);
    EXPECT_NEAR(at.y, 1.0F, 1e-4F);
    EXPECT_EQ(WarningCount(), 0U);
}

using Gears = MechanicsFixture;

// A gear (a wheel on a body with its own pin) falls into a holder's trigger: it glides onto the
// holder over its animation, sits on it pinned, and falls again once detached.
TEST_F(Gears, AGearGlidesOntoAHolderSitsPinnedAndFallsOnceDetached) {
    Load(R"({"name": "Holder", "transform": {"position": [1, 2]}, "components": [
      {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.6, "IsTrigger": true},
      {"type": "Pim.GearHolder"}]},
    {"name": "Gear", "transform": {"position": [0.8, 3.5]}, "components": [
      {"type": "engine.physics2d.Body2D"},
      {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.4},
      {"type": "engine.physics2d.HingeJoint2D", "enabled": false},
      {"type": "Pim.Gear", "Joint": {"ref": "Gear"}, "AttachAnimation": {"Duration": 0.4}}]},
    )" + FLOOR);
    auto& gear = Get<Gear>("Gear");
    auto& hinge = Get<engine::physics2d::HingeJoint2D>("Gear");
    auto& body = Get<engine::physics2d::Body2D>("Gear");
    // The gear falls at x = 0.8 while the holder is at x = 1, so the glide also has to correct it
    // sideways. During the glide the body is kinematic and the hinge stays off; the hinge takes
    // over only when the animation is done.
    ASSERT_TRUE(StepUntil([&] { return gear.CurrentState() == Gear::State::Attaching; }));
    EXPECT_EQ(Get<GearHolder>("Holder").AttachedGear.Get(), &gear);
    EXPECT_EQ(body.BodyType(), engine::physics2d::BodyType2D::Kinematic);
    EXPECT_FALSE(hinge.Enabled());
    Step(10);
    EXPECT_EQ(gear.CurrentState(), Gear::State::Attaching) << "0.4 s of gliding";
    Step(12);
    EXPECT_EQ(gear.CurrentState(), Gear::State::Attached);
    EXPECT_TRUE(hinge.Enabled());
    EXPECT_EQ(body.BodyType(), engine::physics2d::BodyType2D::Dynamic);
    // The body is dynamic again here, so these steps show that the pin holds the gear against
    // gravity.
    Step(20);
    glm::vec3 at = Object("Gear")->GetTransform().Position();
    EXPECT_NEAR(at.x, 1.0F, 1e-3F);
    EXPECT_NEAR(at.y, 2.0F, 1e-3F);
    gear.Detach();
    // The holder lets go at once, before any step runs. The gear then starts its fall inside the
    // holder's trigger, so this also checks that the holder does not catch it again on its way
    // out.
    EXPECT_FALSE(Get<GearHolder>("Holder").AttachedGear);
    Step(30);
    EXPECT_EQ(gear.CurrentState(), Gear::State::Unattached);
    EXPECT_FALSE(hinge.Enabled());
    at = Object("Gear")->GetTransform().Position();
    EXPECT_LT(at.y, 1.0F) << "on the floor";
}

// A motor gear wired to a block: each frame's turn raises it, either way round, up to its top.
TEST_F(Gears, TurningAGearRaisesABlockByTheTurnUpToItsTop) {
    Load(R"({"name": "Block", "transform": {"position": [0, 0.5]}},
    {"name": "Lift", "components": [{"type": "Pim.RaiseableBlock", "Block": {"ref": "Block"},
      "MaxRaisableBy": 0.5, "OnGearTurn": )" +
         HeardBy("Turned") + R"(, "OnGearTurnStart": )" + HeardBy("Started") +
         R"(, "OnGearTurnStop": )" + HeardBy("Stopped") + R"(}]},
    {"name": "Crank", "components": [{"type": "Pim.LogicalGear", "OnGearTurn": [
      {"Target": {"ref": "Lift"}, "Component": "Pim.RaiseableBlock",
       "Method": "RaiseWithGear"}]}]})" +
         Listeners({"Turned", "Started", "Stopped"}));
    auto& lift = Get<RaiseableBlock>("Lift");
    auto& crank = Get<LogicalGear>("Crank");
    Step();
    crank.TurnGear(90.0F);  // reports -90, which raises by 0.25 and tells +90 on
    EXPECT_NEAR(lift.RaisedBy(), 0.25F, 1e-6F);
    EXPECT_NEAR(Object("Block")->GetTransform().LocalPosition().y, 0.75F, 1e-6F);
    EXPECT_NEAR(Object("Crank")->GetTransform().EulerAngles().z, 270.0F, 1e-3F);
    EXPECT_THAT(Heard(), ElementsAre("Started hears", "Turned hears 90.00"));
    Heard().clear();
    // The opposite turn raises the block as well: 0.25 + 0.25 reaches the MaxRaisableBy of 0.5.
    // The stop is heard before the turn that brought the block there.
    crank.TurnGear(-90.0F);
    EXPECT_THAT(Heard(), ElementsAre("Stopped hears", "Turned hears -90.00"));
    Heard().clear();
    crank.TurnGear(-90.0F);
    crank.SetUseMotor(true);
    Step(10);
    EXPECT_THAT(Heard(), IsEmpty()) << "at the top, turns change nothing";
    EXPECT_NEAR(lift.RaisedBy(), 0.5F, 1e-6F);
}

class Doors : public MechanicsFixture {
public:
    // A door of type T on an object whose animation controller has the door's parameters.
    template <class T>
    T& MakeDoor() {
        engine::GameObject& door = engine::GameObject::Create("Door");
        auto& animator = door.AddComponent<engine::Animator>();
        // The controller is set before the door is added, so the door finds its parameters from
        // the start. With no layers there are no transitions to use up a trigger, so a request
        // stays set and Triggers() can read it with GetBool.
        animator.SetController(engine::AnimatorController::FromJsonText(
            R"({"parameters": [{"name": "open", "type": "Trigger"},
                               {"name": "close", "type": "Trigger"},
                               {"name": "openRight", "type": "Bool"}], "layers": []})"));
        return door.AddComponent<T>();
    }
    std::string Triggers() {
        auto* animator = Object("Door")->GetComponent<engine::Animator>();
        return std::string(animator->GetBool("open") ? "open" : "-") + " " +
               (animator->GetBool("close") ? "close" : "-");
    }
};

TEST_F(Doors, ASwingDoorChangesOnlyOnARealChangeAndClearsTheOppositeRequest) {
    auto& door = MakeDoor<SwingDoor>();
    auto* animator = Object("Door")->GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->GetBool("openRight"));
    // A new door counts as closed, so this call requests nothing. From here each real change
    // leaves just one request pending: opening gives "open -", and toggling sets close and clears
    // open.
    door.CloseDoor();
    EXPECT_EQ(Triggers(), "- -") << "closed already";
    door.OpenDoor();
    EXPECT_EQ(Triggers(), "open -");
    door.OpenDoor();
    EXPECT_TRUE(door.IsOpened());
    door.ToggleDoorOpen();
    EXPECT_EQ(Triggers(), "- close");
    EXPECT_FALSE(door.IsOpened());
    door.ToggleDoorOpen();
    EXPECT_EQ(Triggers(), "open -");
}

TEST_F(Doors, AVerticalDoorLeavesTheOtherRequestAlone) {
    auto& door = MakeDoor<VerticalDoor>();
    // Both requests stay set after these calls, unlike with the swing door, while IsOpened()
    // follows the last call.
    door.OpenDoor();
    door.CloseDoor();
    EXPECT_EQ(Triggers(), "open close");
    EXPECT_FALSE(door.IsOpened());
    EXPECT_EQ(WarningCount(), 0U);
}

}  // namespace
}  // namespace Pim
