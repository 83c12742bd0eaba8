/*
 * Plays collisions, triggers, pointer presses, timers and relays through scenes written as JSON
 * text and checks what their listeners hear. Each test wires a component's events to Test.Listener
 * objects, steps the engine in frames of 0.02 s and compares the shared story from Heard(), so the
 * firing and its order are both checked. Pointer and timer tests also call the component between
 * steps, which makes the step counts part of what is tested.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics2d/Body2D.h"
#include "game/mechanics/PointerEvent.h"
#include "game/mechanics/TimedEvent.h"
#include "tests/game/mechanics/MechanicsFixture.h"

namespace Pim {
namespace {

using ::testing::ElementsAre;
using Testing::FLOOR;
using Testing::Heard;
using Testing::HeardBy;
using ::testing::IsEmpty;
using Testing::MechanicsFixture;

using ContactEvents = MechanicsFixture;

// A crate on layer 3 falls flat onto a floor that carries the collision event, its plain and
// Common lists wired to two listeners: the collider comes first, then the impact, each plain list
// before its Common one.
std::string FloorWithCollisionEvent(const std::string& mask) {
    // The mask is written as a bare number with one bit per layer: 4294967295 has all 32 bits set,
    // 4294967287 is that less 8, the bit of layer 3. The text ends without a comma, so a caller
    // that adds objects must begin with one.
    return R"({"name": "Floor", "transform": {"position": [0, -0.5]}, "components": [
      {"type": "engine.physics2d.BoxCollider2D", "Size": [40, 1]},
      {"type": "Pim.Events.Collision2DEvent", "TriggerMask": )" +
           mask + R"(,
       "OnCollisionEnter2DEvent": )" +
           HeardBy("Log") + R"(, "OnCollisionEnter2DEventCommon": )" + HeardBy("Common") +
           R"(,
       "OnCollisionEnter2DEventWithImpact": )" +
           HeardBy("Log") + R"(,
       "OnCollisionEnter2DEventWithImpactCommon": )" +
           HeardBy("Common") + R"(}]},
    {"name": "Log", "components": [{"type": "Test.Listener"}]},
    {"name": "Common", "components": [{"type": "Test.Listener"}]})";
}

TEST_F(ContactEvents, ACrateLandingFlatReportsItselfThenTheSumOfItsContactImpacts) {
    // Two corners touch at 2 m/s each (no gravity, so the speed stays 2 up to the floor).
    Load(FloorWithCollisionEvent("4294967295") + R"(,
    {"name": "Crate", "layer": 3, "transform": {"position": [0, 0.53]}, "components": [
      {"type": "engine.physics2d.Body2D", "GravityScale": 0, "Velocity": [0, -2]},
      {"type": "engine.physics2d.BoxCollider2D", "Size": [1, 1]}]})");
    // The crate's bottom starts 0.53 - 0.5 = 0.03 m above the floor and drops 2 * 0.02 = 0.04 m a
    // step, so three steps are enough to land.
    Step(3);
    EXPECT_THAT(Heard(), ElementsAre("Log hears Crate", "Common hears Crate", "Log hears 4.00",
                                     "Common hears 4.00"));
}

TEST_F(ContactEvents, AGlancingTouchHasAboutNoImpact) {
    // The corners close at 0.001 m/s each, a sum of 0.002 that prints as 0.00; the 3 m/s sideways
    // must not count. In three steps the crate sinks only 0.00006 m of its 0.003 m gap, so the
    // test relies on contact being reported just short of touching.
    Load(FloorWithCollisionEvent("4294967295") + R"(,
    {"name": "Crate", "layer": 3, "transform": {"position": [0, 0.503]}, "components": [
      {"type": "engine.physics2d.Body2D", "GravityScale": 0, "Velocity": [3, -0.001]},
      {"type": "engine.physics2d.BoxCollider2D", "Size": [1, 1]}]})");
    Step(3);
    // The count must hold before the story is indexed; entry 2 is the first impact line, after the
    // two that name the crate.
    ASSERT_EQ(Heard().size(), 4U);
    EXPECT_EQ(Heard()[2], "Log hears 0.00");
}

TEST_F(ContactEvents, AMaskWithoutTheOtherLayerRaisesNothingNotEvenTheImpact) {
    Load(FloorWithCollisionEvent("4294967287") + R"(,
    {"name": "Crate", "layer": 3, "transform": {"position": [0, 0.53]}, "components": [
      {"type": "engine.physics2d.Body2D", "GravityScale": 0, "Velocity": [0, -2]},
      {"type": "engine.physics2d.BoxCollider2D", "Size": [1, 1]}]})");
    Step(5);
    EXPECT_THAT(Heard(), IsEmpty());
    // The empty story proves something only if the crate did land, so this checks that the mask
    // filters the events and not the collision.
    EXPECT_TRUE(Get<engine::physics2d::Body2D>("Crate").IsTouchingLayers());
}

// A ball drops through two trigger gates: the first takes every layer, the second only layer 5.
TEST_F(ContactEvents, ATriggerRaisesItsEventsOnlyForLayersInItsMask) {
    // Open gives no TriggerMask and runs on the default. Picky's 32 is bit 5 alone, while the ball
    // on layer 2 has the value 4, and 32 & 4 = 0.
    Load(R"({"name": "Gates", "children": [
      {"name": "Open", "transform": {"position": [0, 2]}, "components": [
        {"type": "engine.physics2d.BoxCollider2D", "Size": [2, 0.5], "IsTrigger": true},
        {"type": "Pim.Events.Trigger2DEvent", "OnTriggerEnter2DEvent": )" +
         HeardBy("Log") + R"(, "OnTriggerEnter2DEventCommon": )" + HeardBy("Common") + R"(}]},
      {"name": "Picky", "transform": {"position": [0, 1]}, "components": [
        {"type": "engine.physics2d.BoxCollider2D", "Size": [2, 0.5], "IsTrigger": true},
        {"type": "Pim.Events.Trigger2DEvent", "TriggerMask": 32,
         "OnTriggerEnter2DEvent": )" +
         HeardBy("Log") + R"(}]}]},
    {"name": "Log", "components": [{"type": "Test.Listener"}]},
    {"name": "Common", "components": [{"type": "Test.Listener"}]},
    {"name": "Ball", "layer": 2, "transform": {"position": [0, 3]}, "components": [
      {"type": "engine.physics2d.Body2D"},
      {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.2}]},
    )" + FLOOR);
    Step(100);
    EXPECT_THAT(Heard(), ElementsAre("Log hears Ball", "Common hears Ball"));
}

using PointerEvents = MechanicsFixture;

TEST_F(PointerEvents, APressHoldsEachPhysicsStepUntilTheRelease) {
    Load(R"({"name": "Knob", "components": [{"type": "Pim.Events.PointerEvent",
      "OnPointerDownEvent": )" +
         HeardBy("Down") + R"(, "OnPointerUpEvent": )" + HeardBy("Up") +
         R"(, "OnPointerHoldEvent": )" + HeardBy("Hold") + R"(}]},
    {"name": "Down", "components": [{"type": "Test.Listener"}]},
    {"name": "Up", "components": [{"type": "Test.Listener"}]},
    {"name": "Hold", "components": [{"type": "Test.Listener"}]})");
    auto& knob = Get<Events::PointerEvent>("Knob");
    Step();
    knob.PointerDown();
    // Hold is raised by the step and not by the press, so two steps while pressed give two holds.
    Step(2);
    knob.PointerUp();
    Step(2);
    EXPECT_THAT(Heard(), ElementsAre("Down hears", "Hold hears", "Hold hears", "Up hears"));
    EXPECT_EQ(WarningCount(), 0U);
}

TEST_F(PointerEvents, ReEnablingWhileAFingerIsHeldStopsTheHoldUntilTheNextPress) {
    Load(R"({"name": "Knob", "components": [{"type": "Pim.Events.PointerEvent",
      "OnPointerHoldEvent": )" +
         HeardBy("Hold") + R"(}]},
    {"name": "Hold", "components": [{"type": "Test.Listener"}]})");
    auto& knob = Get<Events::PointerEvent>("Knob");
    Step();
    knob.PointerDown();
    Step();
    // Disabling drops the pressed state and enabling does not bring it back, so the steps that
    // follow stay silent although PointerUp was never called.
    knob.SetEnabled(false);
    knob.SetEnabled(true);
    EXPECT_FALSE(knob.IsPointerDown());
    Step(3);
    EXPECT_THAT(Heard(), ElementsAre("Hold hears"));
    knob.PointerDown();
    Step();
    EXPECT_EQ(Heard().size(), 2U);
}

TEST_F(PointerEvents, APointerEventWiredToNothingIsReportedAndStillWorks) {
    Load(R"({"name": "Knob", "components": [{"type": "Pim.Events.PointerEvent"}]})");
    // Load checks the loader's own warning count, so this one, logged by the component, does not
    // fail it. It is there before any step has run.
    ASSERT_EQ(Warnings().size(), 1U);
    EXPECT_EQ(Warnings().front(),
              "[Knob:Pim.Events.PointerEvent] No events hooked up to PointerEvent");
    auto& knob = Get<Events::PointerEvent>("Knob");
    knob.PointerDown();
    EXPECT_TRUE(knob.IsPointerDown());
}

// Frames of 0.02 s; the story records the frame (counted from the first after loading) at which
// each firing was heard.
class Timers : public MechanicsFixture {
public:
    // Steps one frame at a time and notes those in which the story grew. Frames count from 1 at
    // this call, and several firings within one frame give one entry.
    std::vector<int> FramesHeard(const int frames) {
        std::vector<int> at;
        for (int frame = 1; frame <= frames; ++frame) {
            const std::size_t before = Heard().size();
            Step();
            if (Heard().size() > before) {
                at.push_back(frame);
            }
        }
        return at;
    }
    // The fields are JSON members placed between two commas, so they must not be empty or end in
    // one.
    void LoadTimer(const std::string& fields) {
        Load(R"({"name": "Clock", "components": [{"type": "Pim.Events.TimedEvent", )" + fields +
             R"(, "OnTimerActivated": )" + HeardBy("Bell") + R"(}]},
    {"name": "Bell", "components": [{"type": "Test.Listener"}]})");
    }
};

TEST_F(Timers, APeriodicTimerFiresAtTheFirstFrameEachPeriodHasPassed) {
    // Enabled at load (t = 0); the frames run at t = 0.02, 0.04, ... so 0.1 s is frame 5.
    LoadTimer(R"("ActivateEvery": 0.1)");
    EXPECT_THAT(FramesHeard(16), ElementsAre(5, 10, 15));
}

TEST_F(Timers, StartIfNecessaryLeavesARunningTimerAloneAndRestartBeginsANewPeriod) {
    LoadTimer(R"("ActivateEvery": 0.1)");
    auto& clock = Get<Events::TimedEvent>("Clock");
    Step(3);
    // With 3 of 5 frames gone, a timer started afresh here would fire at frame 8, and the next
    // check would find nothing.
    clock.StartTimerIfNecessary();
    EXPECT_THAT(FramesHeard(2), ElementsAre(2));  // frame 5 after loading, as before
    Step(2);
    // Without the restart the old period would end at frame 10, which the next call would report
    // as 3.
    clock.RestartTimer();                         // at frame 7
    EXPECT_THAT(FramesHeard(5), ElementsAre(5));  // frame 12
}

TEST_F(Timers, AStoppedTimerWaitsForAStartAndAOneShotTimerFiresOnce) {
    LoadTimer(
        R"("ActivateEvery": 0.1, "StartTimerOnEnable": false, "RestartAutomatically": false)");
    auto& clock = Get<Events::TimedEvent>("Clock");
    EXPECT_THAT(FramesHeard(10), IsEmpty());
    clock.StartTimerIfNecessary();
    // Twenty frames leave room for four firings; the single 5 shows that the timer did not restart
    // itself.
    EXPECT_THAT(FramesHeard(20), ElementsAre(5));
    EXPECT_FALSE(clock.IsRunning());
    clock.StartTimerIfNecessary();
    EXPECT_THAT(FramesHeard(6), ElementsAre(5));
}

using GenericEvents = MechanicsFixture;

// A scene event calls the relay by either name; each raises Event, then EventCommon.
TEST_F(GenericEvents, BothNamesRaiseEventThenEventCommon) {
    // The caller's timer acts as the trigger: its 0.02 s run out on the first frame, and without
    // an automatic restart the other steps add nothing. Its two calls run in list order, each
    // giving one First, Second pair.
    Load(R"({"name": "Relay", "components": [{"type": "Pim.Events.GenericEvent",
      "Event": )" +
         HeardBy("First") + R"(, "EventCommon": )" + HeardBy("Second") + R"(}]},
    {"name": "First", "components": [{"type": "Test.Listener"}]},
    {"name": "Second", "components": [{"type": "Test.Listener"}]},
    {"name": "Caller", "components": [{"type": "Pim.Events.TimedEvent", "ActivateEvery": 0.02,
      "RestartAutomatically": false, "OnTimerActivated": [
        {"Target": {"ref": "Relay"}, "Component": "Pim.Events.GenericEvent", "Method": "Invoke"},
        {"Target": {"ref": "Relay"}, "Component": "Pim.Events.GenericEvent",
         "Method": "InvokeGenericEvent"}]}]})");
    Step(3);
    EXPECT_THAT(Heard(), ElementsAre("First hears", "Second hears", "First hears", "Second hears"));
}

}  // namespace
}  // namespace Pim
