// The behaviours that need no navigation, each on a small character: talking hands the speaker to
// the listener's interrupt, waits read the handed value, target choices that find nothing cancel
// back to the default state, and a trigger without a name gives up.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/ShapeRenderer.h"
#include "game/ai/AIInterrupt.h"
#include "game/ai/CharacterAI.h"
#include "game/ai/behaviours/TargetBehaviours.h"
#include "tests/game/ai/AIFixture.h"

namespace Pim::AI {
namespace {

using ::testing::ElementsAre;
using testing::Hold;
using Behaviours = testing::AIFixture;

// A character that idles two frames, then runs `chain` (objects under Idle; the first is entered).
std::string Actor(const std::string& name, const std::string& first, const std::string& chain,
                  const std::string& extraChildren = "") {
    // Refs name objects by their path from the character, so whatever stands in `chain` is reached
    // as name/Idle/X: for "Tumbo" and "Talk", Idle's transition leads to "Tumbo/Idle/Talk".
    // `extraChildren` goes in beside Idle, and its comma is written only when there are any, since
    // a stray one would break the JSON.
    return R"({"name": ")" + name + R"(", "components": [
      {"type": "Pim.AI.CharacterAI", "DefaultState": {"ref": ")" +
           name + R"(/Idle"}}], "children": [)" + extraChildren +
           (extraChildren.empty() ? "" : ",") + R"({"name": "Idle", "components": [
        {"type": "Test.Hold", "Frames": 2, "Transitions": [{"NextState": {"ref": ")" +
           name + "/Idle/" + first + R"("}}]}], "children": [)" + chain + "]}]}";
}

// Passed as `extraChildren`, so it hangs directly under the character, outside the tree of
// behaviours; the tint tests find it by the name Body.
const std::string TALKER_BODY = R"({"name": "Body", "components": [
    {"type": "engine.render.ShapeRenderer", "Shape": "Circle"}]})";

// Idle ends in frame 2, TargetRobot finds Pip, the only other character, and Talk starts in that
// same frame with him as its state object. Its 0.2 s are ten frames of 0.02 s. Pip's Wait has no
// frame limit, so it takes the interrupt to move him on to Look.
TEST_F(Behaviours, TalkHandsTheSpeakerToTheListenersTalkInterruptAndTintsWhileItSpeaks) {
    Load(Actor("Tumbo", "Target", R"(
        {"name": "Target", "components": [{"type": "Pim.AI.TargetRobot",
          "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Talk"}}]}]},
        {"name": "Talk", "components": [{"type": "Pim.AI.Talk", "WaitTime": 0.2,
          "AudioGroup": "Click"}]})",
               TALKER_BODY) +
         "," + R"({"name": "Pip", "components": [
      {"type": "Pim.AI.CharacterAI", "DefaultState": {"ref": "Pip/Wait"}}], "children": [
      {"name": "Wait", "components": [{"type": "Test.Hold"}], "children": [
        {"name": "Listen", "components": [{"type": "Pim.AI.TalkInterrupt",
          "Transitions": [{"NextState": {"ref": "Pip/Wait/Listen/Look"}}]}], "children": [
          {"name": "Look", "components": [{"type": "Test.Hold"}]}]}]}]})");
    Watch("Tumbo");
    Watch("Pip");
    // Kept by reference, so both colour checks below read the material as it is at that moment.
    auto& tint = Object("Body").GetComponent<engine::render::ShapeRenderer>()->Material();
    Step(4);
    EXPECT_EQ(tint.GetColor("_Color"), (engine::Color{0, 0, 1, 1})) << "blue: someone listens";
    EXPECT_EQ(Starts("Click"), 1);
    Step(10);
    // Frame 14: the reset in frame 13 has put Tumbo back in Idle, whose two frames have not run
    // out, so the next talk has not begun.
    EXPECT_EQ(tint.GetColor("_Color"), engine::Color::White()) << "between two talks";
    // A single element also means that Look was entered only once.
    EXPECT_THAT(Get<Hold>("Look").Received, ElementsAre("Tumbo"));
    // TakeStory empties the story, so it is called once and both frames are looked up in the copy.
    const std::vector<std::string> story = TakeStory();
    EXPECT_EQ(FrameOf(story, "Pip -> Look [Tumbo]"), 2) << ::testing::PrintToString(story);
    // Ten frames of talk; the machine sees the end in the frame after.
    EXPECT_EQ(FrameOf(story, "Tumbo reset"), 13) << ::testing::PrintToString(story);
}

TEST_F(Behaviours, TalkWithNobodyToListenTintsCyan) {
    // Talk is entered straight from Idle, with no target choice before it and no second character
    // in the scene.
    Load(Actor("Tumbo", "Talk", R"({"name": "Talk", "components": [
        {"type": "Pim.AI.Talk", "WaitTime": 0.2}]})",
               TALKER_BODY));
    // The talk runs for ten frames from frame 2, so frame 4 is still inside it.
    Step(4);
    EXPECT_EQ(
        Object("Body").GetComponent<engine::render::ShapeRenderer>()->Material().GetColor("_Color"),
        (engine::Color{0, 1, 1, 1}));
}

TEST_F(Behaviours, AWaitReadsTheHandedNumberElseDrawsItsOwnTime) {
    struct Row {
        std::string name;
        // Left without its closing brace, because the scene text below appends the Transitions and
        // then closes it.
        std::string before;  // the behaviour entered before the wait
        std::string wait;    // the wait's fields
        // From the wait's start to the next behaviour's: a routine that waits is seen to end in
        // the frame after its last one; one that ends at once hands on in the same frame.
        long long frames;
    };
    // 2.5 s is 125 frames of 0.02 s, where the row's own mean of 1 s would give 50. In the other
    // two rows a deviation of 0 makes the draw equal the mean, so the counts are exact.
    const std::vector<Row> rows = {
        {"a number of 2.5 waits 2.5 s", R"({"type": "Test.PickNumber", "Value": 2.5)",
         R"("WaitTimeMean": 1)", 125 + 1},
        {"a string is no number: the mean of 1 s", R"({"type": "Pim.AI.SelectRandomString",
          "Strings": ["wave"])",
         R"("WaitTimeMean": 1, "WaitTimeStdDev": 0)", 50 + 1},
        {"a negative draw waits none", R"({"type": "Test.Pick", "Value": "x")",
         R"("WaitTimeMean": -5, "WaitTimeStdDev": 0)", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearScene();
        Load(Actor("Tumbo", "Before",
                   R"({"name": "Before", "components": [)" + row.before +
                       R"(, "Transitions": [{"NextState":
          {"ref": "Tumbo/Idle/Wait"}}]}]},
          {"name": "Wait", "components": [{"type": "Pim.AI.WaitBehaviour", )" +
                       row.wait + R"(, "Transitions": [{"NextState":
          {"ref": "Tumbo/Idle/After"}}]}]},
          {"name": "After", "components": [{"type": "Test.Hold"}]})"));
        Watch("Tumbo");
        // The slowest row enters Wait after two frames and After 126 frames later, so 140 steps
        // are enough. After then holds for ever, which keeps the chain from running twice.
        Step(140);
        const std::vector<std::string> story = TakeStory();
        long long wait = -1;
        // Searched by a part of the line, since FrameOf compares the whole of it and Wait's entry
        // can end in a state object in brackets. The word "frame" and its space take six
        // characters, so in "frame 128: Tumbo -> After" the number runs from index 6 up to the
        // colon.
        for (const std::string& entry : story) {
            if (entry.find("Tumbo -> Wait") != std::string::npos) {
                wait = std::stoll(entry.substr(6, entry.find(':') - 6));
                break;
            }
        }
        long long after = -1;
        for (const std::string& entry : story) {
            if (entry.find("Tumbo -> After") != std::string::npos) {
                after = std::stoll(entry.substr(6, entry.find(':') - 6));
                break;
            }
        }
        // If After was never entered it is still -1 and the difference comes out negative, which
        // fails even the row that expects 0 frames.
        ASSERT_GE(wait, 0) << ::testing::PrintToString(story);
        EXPECT_EQ(after - wait, row.frames) << ::testing::PrintToString(story);
    }
}

// Choose has a transition to Act, but a cancelled behaviour does not follow it: the machine resets
// and enters Idle in the same frame.
TEST_F(Behaviours, ATargetChoiceThatFindsNothingCancelsBackToTheDefault) {
    struct Row {
        std::string name;
        std::string chooser;
        std::vector<std::string> warnings;
    };
    const std::vector<Row> rows = {
        {"no other character", R"({"type": "Pim.AI.TargetRobot")", {}},
        {"no tagged object",
         R"({"type": "Pim.AI.TargetTag", "Tag": "Crate")",
         {"[Choose:Pim.AI.TargetTag] No gameObjects found with tag Crate"}},
        {"a trigger without a name",
         R"({"type": "Pim.AI.TriggerAnimationBehaviour")",
         {"[Choose:Pim.AI.TriggerAnimationBehaviour] TriggerAnimationBehaviour has no trigger "
          "name"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearScene();
        // Without this, the warnings of the row before would be compared with this row's list.
        LogSink().Clear();
        Load(Actor("Tumbo", "Choose",
                   R"({"name": "Choose", "components": [)" + row.chooser +
                       R"(, "Transitions": [{"NextState":
          {"ref": "Tumbo/Idle/Act"}}]}]},
          {"name": "Act", "components": [{"type": "Test.Hold"}]})"));
        Watch("Tumbo");
        // Frames are counted from here, so the rows do not depend on where the frame counter
        // stands after a reload.
        const long long start = Frame();
        // Idle is entered again at start + 2 and lasts two frames, so three steps stop before
        // Choose comes round a second time.
        Step(3);
        const std::string f = "frame " + std::to_string(start + 2) + ": ";
        EXPECT_THAT(TakeStory(),
                    ElementsAre(f + "Tumbo -> Choose", f + "Tumbo reset", f + "Tumbo -> Idle"));
        EXPECT_EQ(LogSink().Messages(engine::LogLevel::Warning), row.warnings);
        EXPECT_EQ(ErrorCount(), 0U);
    }
}

// Far stands before Near in the scene text, so taking the first character found would give the
// wrong name.
TEST_F(Behaviours, TargetRobotWithChooseClosestPicksTheNearerOtherCharacter) {
    const auto other = [](const std::string& name, const std::string& x) {
        return R"({"name": ")" + name + R"(", "transform": {"position": [)" + x +
               R"(, 0, 0]}, "components": [
          {"type": "Pim.AI.CharacterAI", "DefaultState": {"ref": ")" +
               name + R"(/Stay"}}], "children": [{"name": "Stay", "components": [
          {"type": "Test.Hold"}]}]})";
    };
    Load(Actor("Tumbo", "Choose", R"({"name": "Choose", "components": [
        {"type": "Pim.AI.TargetRobot", "ChooseClosest": true,
         "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Act"}}]}]},
        {"name": "Act", "components": [{"type": "Test.Hold"}]})") +
         "," + other("Far", "5") + "," + other("Near", "-2"));
    Step(4);
    EXPECT_THAT(Get<Hold>("Act").Received, ElementsAre("Near"));
}

TEST_F(Behaviours, ATriggerRepeatsItsFlagAfterPausesAndIsNotInterrupted) {
    // The scene below names engine.anim.Animator, so the type has to be registered before the
    // load.
    engine::RegisterAnimTypes(engine::TypeRegistry::Instance());
    Load(Actor("Tumbo", "Wave", R"({"name": "Wave", "components": [
        {"type": "Pim.AI.TriggerAnimationBehaviour", "TriggerName": "wave", "Repetitions": 3,
         "MinDelay": 0.5, "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Done"}}]}]},
        {"name": "Done", "components": [{"type": "Test.Hold"}]},
        {"name": "Poke", "components": [{"type": "Pim.AI.PointerInterrupt"}]})",
               R"({"name": "Body", "components": [{"type": "engine.anim.Animator"}]})"));
    auto* animator = Object("Body").GetComponent<engine::Animator>();
    // The one state has no transitions, so nothing in this controller uses up the flag; it stays
    // set until the loop below clears it.
    animator->SetController(engine::AnimatorController::FromJsonText(
        R"({"parameters": [{"name": "wave", "type": "Bool"}],
            "layers": [{"name": "Base", "default": "A", "states": [{"name": "A"}]}]})"));
    Watch("Tumbo");
    std::vector<long long> waves;
    for (int frame = 0; frame < 120; ++frame) {
        Step(1);
        if (animator->GetBool("wave")) {
            waves.push_back(Frame());
            // Cleared at once, so that a flag seen later is a new one and each repetition is
            // counted once.
            animator->SetBool("wave", false);
        }
        // By now 21 steps have run. Wave was entered after about two frames and its three pauses
        // take more than 75, so it is certainly the running behaviour when the interrupt is tried.
        if (frame == 20) {
            EXPECT_FALSE(
                Get<CharacterAI>("Tumbo").ActivateInterrupt(&Get<PointerInterrupt>("Poke")))
                << "a trigger is not interruptable unless it says so";
        }
    }
    // An assertion that stops the test, because the lines below index the second and third
    // entries.
    ASSERT_EQ(waves.size(), 3U) << ::testing::PrintToString(waves);
    // More than 0.5 s, 25 frames of 0.02 s, between two flags.
    EXPECT_GT(waves[1] - waves[0], 25);
    EXPECT_GT(waves[2] - waves[1], 25);
    // FrameOf gives -1 if Done was never entered, which makes the difference negative and fails
    // the check. It matches the whole line, so Done must also have no state object.
    const long long done = FrameOf(TakeStory(), "Tumbo -> Done");
    EXPECT_GT(done - waves[2], 25) << "it ends after the third pause";
}

}  // namespace
}  // namespace Pim::AI
