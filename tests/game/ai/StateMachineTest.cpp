// The behaviour machine as stories of frames: weighted draws, the state object handed from one
// behaviour to the next and dropped on a cancel, the fall-back to the default state, interrupts,
// and the copy of a shared default state.

#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ai/AIInterrupt.h"
#include "game/ai/CharacterAI.h"
#include "tests/game/ai/AIFixture.h"

namespace Pim::AI {
namespace {

using ::testing::ElementsAre;
using testing::Hold;
using testing::Pick;
using Machine = testing::AIFixture;

// A character whose default state (Idle, two frames) leads to the children given in `states`
// through the transitions in `transitions`.
std::string Character(const std::string& transitions, const std::string& states,
                      const std::string& idle = R"("Frames": 2)") {
    // The pieces are spliced in as raw JSON: `idle` becomes fields of the Test.Hold component, and
    // `states` become children of Idle, which is why their paths start with Tumbo/Idle/. Empty
    // strings are fine for `transitions` and `states`, as they only leave empty arrays.
    return R"({"name": "Tumbo", "components": [
      {"type": "Pim.AI.CharacterAI", "DefaultState": {"ref": "Tumbo/Idle"}}],
      "children": [{"name": "Idle", "components": [{"type": "Test.Hold", )" +
           idle + R"(, "Transitions": [)" + transitions + R"(]}],
        "children": [)" +
           states + "]}]}";
}

// The path is relative to Idle. std::to_string writes six decimals, so 0.00005 arrives as
// 0.000050, but a weight under half a millionth would turn into 0.
std::string To(const std::string& path, float weight = 1.0F) {
    return R"({"Weight": )" + std::to_string(weight) + R"(, "NextState": {"ref": "Tumbo/Idle/)" +
           path + R"("}})";
}

// Calls NextState directly without stepping a frame, so the machine never moves on and each call
// is a fresh draw from the same behaviour.
TEST_F(Machine, TransitionsAreDrawnByWeightTimesMultipliers) {
    struct Row {
        std::string name;
        std::string transitions;
        std::string states;
        std::map<std::string, double> expectedShare;  // of the draws; absent: never
    };
    const std::string ab = R"({"name": "A", "components": [{"type": "Test.Hold"}]},
                              {"name": "B", "components": [{"type": "Test.Hold"}]})";
    // A share is the target's weight over the sum of those still eligible. With multipliers, B
    // weighs 2 * 0.5 * 3 = 3 against A's 1, giving 0.75 and 0.25. Two transitions to A add up to 2
    // of 3.
    const std::vector<Row> rows = {
        {"weights 1 and 3", To("A", 1) + "," + To("B", 3), ab, {{"A", 0.25}, {"B", 0.75}}},
        {"a multiplier of 0 on the target",
         To("A") + "," + To("B"),
         R"({"name": "A", "components": [{"type": "Test.Hold"}]},
            {"name": "B", "components": [{"type": "Test.Hold"}, {"type": "Test.Weight", "Value": 0}]})",
         {{"A", 1.0}}},
        {"multipliers multiply the base weight",
         To("A", 1) + "," + To("B", 2),
         R"({"name": "A", "components": [{"type": "Test.Hold"}]},
            {"name": "B", "components": [{"type": "Test.Hold"}, {"type": "Test.Weight", "Value": 0.5},
                                         {"type": "Test.Weight", "Value": 3}]})",
         {{"A", 0.25}, {"B", 0.75}}},
        {"two transitions to one target count twice",
         To("A") + "," + To("A") + "," + To("B"),
         ab,
         {{"A", 2.0 / 3.0}, {"B", 1.0 / 3.0}}},
        {"a disabled target and an inactive one are skipped",
         To("A") + "," + To("B") + "," + To("C"),
         R"({"name": "A", "components": [{"type": "Test.Hold"}]},
            {"name": "B", "components": [{"type": "Test.Hold", "enabled": false}]},
            {"name": "C", "active": false, "components": [{"type": "Test.Hold"}]})",
         {{"A", 1.0}}},
        {"a weight below the threshold is never taken",
         To("A", 0.00005F) + "," + To("B"),
         ab,
         {{"B", 1.0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row reuses the names Tumbo, Idle, A and B, so the old scene must go first for
        // lookups by name to find this row's objects. References from an earlier row must not be
        // kept past this point.
        ClearScene();
        Load(Character(row.transitions, row.states, R"("Frames": 0)"));
        auto& idle = Get<Hold>("Idle");
        std::map<std::string, int> counts;
        const int draws = 4000;
        for (int i = 0; i < draws; ++i) {
            AIBehaviour* next = idle.NextState();
            ASSERT_NE(next, nullptr);
            ++counts[std::string(next->ObjectName())];
        }
        // Only names that were drawn have an entry. An expected target that never came up shows as
        // too large a share for the others, since the shares sum to 1.
        for (const auto& [name, count] : counts) {
            ASSERT_TRUE(row.expectedShare.contains(name)) << name << " was drawn";
            // With 4000 draws the standard deviation of a share is at most about 0.0075, so 0.03
            // is roughly four of them: wide enough for chance, yet narrow enough to tell 0.25 from
            // 0.33.
            EXPECT_NEAR(count / static_cast<double>(draws), row.expectedShare.at(name), 0.03)
                << name;
        }
    }
}

TEST_F(Machine, UnsetTargetsAndZeroWeightsAreWarnedAboutAndNeverTaken) {
    // Of the three transitions, the first has no NextState and the second has weight 0, which
    // leaves B as the only candidate and makes a single draw certain.
    Load(Character(R"({"Weight": 1}, )" + To("A", 0) + "," + To("B"),
                   R"({"name": "A", "components": [{"type": "Test.Hold"}]},
                      {"name": "B", "components": [{"type": "Test.Hold"}]})",
                   R"("Frames": 0)"));
    EXPECT_EQ(Get<Hold>("Idle").NextState(), &Get<Hold>("B"));
    // ElementsAre fixes both number and order, so a further warning from loading or drawing would
    // fail here as well.
    EXPECT_THAT(LogSink().Messages(engine::LogLevel::Warning),
                ElementsAre("[Idle:Test.Hold] Unset transition destination, set NextState!",
                            "[Idle:Test.Hold] Transition base weight is 0, will never be "
                            "transitioned into"));
}

TEST_F(Machine, ThePickedValueReachesTheNextBehaviourAndACancelDropsIt) {
    Load(Character(To("Pick"), R"({"name": "Pick", "components": [{"type": "Test.Pick",
        "Value": "crate", "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Pick/Look"}}]}],
        "children": [{"name": "Look", "components": [{"type": "Test.Hold"}]}]})"));
    Watch("Tumbo");
    // Pick ends at once, so Idle's end in frame 2 carries the machine through Pick into Look
    // within that same frame.
    Step(4);
    auto& character = Get<CharacterAI>("Tumbo");
    EXPECT_EQ(character.CurrentState(), &Get<Hold>("Look"));
    EXPECT_EQ(character.CurrentStateObject().Describe(), "crate");
    character.CancelCurrentBehaviour();
    Step(2);
    // The cancel asked between frames 4 and 5 stops Look in frame 5; Idle starts in the next.
    EXPECT_THAT(TakeStory(),
                ElementsAre("frame 2: Tumbo -> Pick [crate]", "frame 2: Tumbo -> Look [crate]",
                            "frame 6: Tumbo reset", "frame 6: Tumbo -> Idle"));
    EXPECT_THAT(Get<Hold>("Look").Received, ElementsAre("crate"));
    EXPECT_EQ(Get<Hold>("Look").CancelledCleanUps, 1);
    EXPECT_TRUE(Get<Hold>("Look").StateObject.IsNone()) << "cleared once it stopped being current";
    // Idle started twice, at the beginning and after the cancel. The second "none" shows that the
    // crate did not survive the reset.
    EXPECT_THAT(Get<Hold>("Idle").Received, ElementsAre("none", "none"));
}

TEST_F(Machine, ABehaviourWithNoWeightedWayOnGoesBackToTheDefaultWithAReset) {
    // A's only transition leads to B, whose multiplier of 0 brings the weight to 0. With no
    // candidate left, the machine resets instead of staying in A.
    Load(Character(To("A"), R"({"name": "A", "components": [{"type": "Test.Hold", "Frames": 1,
        "Transitions": [{"NextState": {"ref": "Tumbo/Idle/A/B"}}]}], "children": [
        {"name": "B", "components": [{"type": "Test.Hold"}, {"type": "Test.Weight", "Value": 0}]}]})"));
    Watch("Tumbo");
    Step(6);
    EXPECT_THAT(TakeStory(), ElementsAre("frame 2: Tumbo -> A", "frame 4: Tumbo reset",
                                         "frame 4: Tumbo -> Idle"));
}

TEST_F(Machine, ABehaviourThatEndsAtOnceIntoItselfStartsOncePerFrame) {
    // Pick needs no frame of its own and leads straight back to itself, so a machine that followed
    // transitions until something held would never leave the frame.
    Load(R"({"name": "Tumbo", "components": [
      {"type": "Pim.AI.CharacterAI", "DefaultState": {"ref": "Tumbo/Loop"}}],
      "children": [{"name": "Loop", "components": [{"type": "Test.Pick", "Value": "x",
        "Transitions": [{"NextState": {"ref": "Tumbo/Loop"}}]}]}]})");
    Step(6);
    const std::vector<long long>& ran = Get<Pick>("Loop").RanOnFrames;
    // Without this minimum, the loop below would pass on an empty or one-entry list.
    ASSERT_GE(ran.size(), 4U);
    for (std::size_t i = 1; i < ran.size(); ++i) {
        // Strictly greater means that no two runs share a frame.
        EXPECT_GT(ran[i], ran[i - 1]) << "run " << i;
    }
}

TEST_F(Machine, ACharacterThatMayNotBeInterruptedIgnoresCancelsAndInterrupts) {
    Load(Character("", R"({"name": "Poke", "components": [{"type": "Pim.AI.PointerInterrupt"}]})",
                   R"("Frames": 0)"));
    auto& character = Get<CharacterAI>("Tumbo");
    // One frame makes Idle current before interruption is forbidden, so there is a running
    // behaviour to protect.
    Step(1);
    character.IsInterruptable = false;
    character.CancelCurrentBehaviour();
    EXPECT_FALSE(character.ActivateInterrupt(&Get<PointerInterrupt>("Poke")));
    Step(3);
    EXPECT_EQ(character.CurrentState(), &Get<Hold>("Idle"));
    // A reset would also end in Idle, so the current state alone proves little. Zero clean-ups
    // show that Idle was never stopped and restarted.
    EXPECT_EQ(Get<Hold>("Idle").CleanUps, 0);
}

// Poke and Again each lead to a holding child, so the tests can tell from the current state whose
// chain is running. They differ in CanInterruptSelf, and Off is there to be refused.
const std::string INTERRUPTS = R"(
    {"name": "Poke", "components": [{"type": "Pim.AI.PointerInterrupt",
      "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Poke/Giggle"}}]}],
     "children": [{"name": "Giggle", "components": [{"type": "Test.Hold"}]}]},
    {"name": "Again", "components": [{"type": "Pim.AI.PointerInterrupt", "CanInterruptSelf": true,
      "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Again/Jump"}}]}],
     "children": [{"name": "Jump", "components": [{"type": "Test.Hold"}]}]},
    {"name": "Off", "components": [{"type": "Pim.AI.PointerInterrupt", "Enabled": false}]})";

TEST_F(Machine, AnInterruptCutsInAndItsChainRunsUntilTheNextReset) {
    Load(Character("", INTERRUPTS, R"("Frames": 0)"));
    Watch("Tumbo");
    auto& character = Get<CharacterAI>("Tumbo");
    Step(1);
    // The disabled Off is counted too: being disabled blocks its start, not its registration. The
    // three interrupts are left out of Behaviours.
    EXPECT_EQ(character.Interrupts().size(), 3U);
    EXPECT_TRUE(character.Behaviours().size() == 3U) << "Idle, Giggle and Jump";
    Get<PointerInterrupt>("Poke").Activate();
    Step(3);
    EXPECT_EQ(character.CurrentState(), &Get<Hold>("Giggle"));
    EXPECT_EQ(character.CurrentInterrupt(), &Get<PointerInterrupt>("Poke"));
    EXPECT_TRUE(character.IsInInterrupt());
    // Both resets come before Poke starts in the same frame. Poke then stays current until frame
    // 4, when its transition leads to Giggle.
    EXPECT_THAT(TakeStory(), ElementsAre("frame 2: Tumbo reset", "frame 2: Tumbo reset",
                                         "frame 2: Tumbo -> Poke", "frame 4: Tumbo -> Giggle"));

    struct Row {
        std::string name;
        std::string interrupt;
        bool accepted;
    };
    const std::vector<Row> rows = {
        {"the current interrupt may not start itself again", "Poke", false},
        {"a disabled interrupt is never started", "Off", false},
    };
    // The refusal must also leave the running chain alone, so Giggle is checked again after two
    // more frames.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(character.ActivateInterrupt(&Get<PointerInterrupt>(row.interrupt)), row.accepted);
        Step(2);
        EXPECT_EQ(character.CurrentState(), &Get<Hold>("Giggle"));
    }
    // Giggle still belongs to Poke's chain, but a different interrupt may cut into it.
    EXPECT_TRUE(character.ActivateInterrupt(&Get<PointerInterrupt>("Again")));
    Step(4);
    EXPECT_EQ(character.CurrentState(), &Get<Hold>("Jump"));
    EXPECT_TRUE(character.ActivateInterrupt(&Get<PointerInterrupt>("Again")))
        << "CanInterruptSelf lets it start again while current";
    Step(4);
    EXPECT_EQ(character.CurrentState(), &Get<Hold>("Jump"));
    // Jump is current before and after the restart, so only its cancelled clean-up shows that it
    // was really stopped in between.
    EXPECT_EQ(Get<Hold>("Jump").CancelledCleanUps, 1);
    character.CancelCurrentBehaviour();
    Step(2);
    EXPECT_EQ(character.CurrentState(), &Get<Hold>("Idle"));
    // The cancel drops the interrupt along with its behaviour, so Idle does not run as part of
    // Again's chain.
    EXPECT_FALSE(character.IsInInterrupt());
}

TEST_F(Machine, OfTwoActivationsInOneFrameTheLaterStarts) {
    Load(Character("", INTERRUPTS, R"("Frames": 0)"));
    auto& character = Get<CharacterAI>("Tumbo");
    Step(1);
    // Both calls return true, so acceptance does not promise a start: a later call before the next
    // frame takes the place of the earlier one.
    EXPECT_TRUE(character.ActivateInterrupt(&Get<PointerInterrupt>("Poke")));
    EXPECT_TRUE(character.ActivateInterrupt(&Get<PointerInterrupt>("Again")));
    Step(4);
    EXPECT_EQ(character.CurrentState(), &Get<Hold>("Jump"));
    // Giggle never received a state object, so Poke's chain did not run briefly before Again took
    // over.
    EXPECT_EQ(Get<Hold>("Giggle").Received.size(), 0U);
}

TEST_F(Machine, ASharedDefaultStateIsCopiedUnderEachCharacterOnEveryEnable) {
    // The template sits under an inactive object outside both characters, and both refer to the
    // same one. Tumbo stands at x = 3 so that a copy left at the origin would be noticed.
    Load(R"({"name": "Templates", "active": false, "children": [
        {"name": "Wander", "components": [{"type": "Test.Hold", "Frames": 1,
          "Transitions": [{"NextState": {"ref": "Templates/Wander/Next"}}]}],
         "children": [{"name": "Next", "components": [{"type": "Test.Hold"}]}]}]},
      {"name": "Tumbo", "transform": {"position": [3, 0, 0]}, "components": [
        {"type": "Pim.AI.CharacterAI", "DefaultState": {"ref": "Templates/Wander"}}]},
      {"name": "Pip", "components": [
        {"type": "Pim.AI.CharacterAI", "DefaultState": {"ref": "Templates/Wander"}}]})");
    Step(4);
    for (const std::string name : {"Tumbo", "Pip"}) {
        SCOPED_TRACE(name);
        auto& character = Get<CharacterAI>(name);
        // DefaultState is redirected from the template to the character's own copy, so reading it
        // after the start gives the copy.
        AIBehaviour* state = character.DefaultState.Get();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->GetTransform().Parent(), &character.GetTransform());
        EXPECT_EQ(state->GetGameObject().Name(), "Wander");
        EXPECT_EQ(state->GetTransform().Position(), character.GetTransform().Position());
        ASSERT_NE(character.CurrentState(), nullptr);
        // Wander holds for one frame only, so after four frames this also covers Next, whose
        // reference originally pointed into the template.
        EXPECT_TRUE(character.CurrentState()->GetTransform().IsChildOf(character.GetTransform()))
            << "the copy's transitions lead into the copy";
    }
    auto& tumbo = Get<CharacterAI>("Tumbo");
    AIBehaviour* first = tumbo.DefaultState.Get();
    tumbo.SetEnabled(false);
    tumbo.SetEnabled(true);
    EXPECT_EQ(tumbo.DefaultState.Get(), first) << "a copy under the character is used as it is";
    // Switching Tumbo off and on again must not leave it in the list twice.
    EXPECT_EQ(CharacterAI::Characters().size(), 2U);
}

}  // namespace
}  // namespace Pim::AI
