// Two characters meeting at sync points, as stories of frames: whichever arrives first, both
// leave in the same frame; a partner that never comes times the wait out; every rebuild of a
// machine keeps one reset handler; a sync point without a partner character gives up quietly.

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ai/CharacterAI.h"
#include "game/ai/SyncPoint.h"
#include "tests/game/ai/AIFixture.h"

namespace Pim::AI {
namespace {

using Sync = testing::AIFixture;

// A character that idles `idle` frames, picks the other character, and meets it at a sync point
// named `id`; while the sync is pending it goes Away for `away` frames and comes back. After the
// sync it holds in Done.
std::string Meeter(const std::string& name, const std::string& id, int idle, int away,
                   float timeout = -1.0F) {
    const std::string p = name + "/Idle/";
    return R"({"name": ")" + name + R"(", "components": [
      {"type": "Pim.AI.CharacterAI", "DefaultState": {"ref": ")" +
           name + R"(/Idle"}}],
      "children": [{"name": "Idle", "components": [{"type": "Test.Hold", "Frames": )" +
           std::to_string(idle) + R"(, "Transitions": [{"NextState": {"ref": ")" + p +
           R"(Target"}}]}], "children": [
        {"name": "Target", "components": [{"type": "Pim.AI.TargetRobot",
          "Transitions": [{"NextState": {"ref": ")" +
           p + R"(Sync"}}]}]},
        {"name": "Sync", "components": [{"type": "Pim.AI.SyncPoint", "Identifier": ")" +
           id + R"(", "Timeout": )" + std::to_string(timeout) + R"(,
          "Transitions": [{"NextState": {"ref": ")" +
           p + R"(Done"}},
                          {"NextState": {"ref": ")" +
           p + R"(Away"}}]}]},
        {"name": "Done", "components": [{"type": "Test.Hold"}, {"type": "Pim.AI.SyncConditional"}]},
        {"name": "Away", "components": [{"type": "Test.Hold", "Frames": )" +
           std::to_string(away) + R"(,
          "Transitions": [{"NextState": {"ref": ")" +
           p + R"(Sync"}}]},
          {"type": "Pim.AI.SyncConditional", "InvertCondition": true}]}]}]})";
}

SyncPoint& SyncOf(const std::string& name) {
    return *engine::FindByName(name)
                ->GetTransform()
                .Find("Idle/Sync")
                ->GetGameObject()
                .GetComponent<SyncPoint>();
}

TEST_F(Sync, TwoCharactersMeetAndLeaveTogetherWhicheverArrivesFirst) {
    struct Row {
        std::string name;
        int tumboIdle;
        int pipIdle;
    };
    for (const Row& row :
         std::vector<Row>{{"Tumbo first", 2, 12}, {"Pip first", 12, 2}, {"both at once", 3, 3}}) {
        SCOPED_TRACE(row.name);
        ClearScene();
        Load(Meeter("Tumbo", "Meet", row.tumboIdle, 7) + "," +
             Meeter("Pip", " meet ", row.pipIdle, 7));
        Watch("Tumbo");
        Watch("Pip");
        int met = 0;
        SyncOf("Tumbo").OnSynced.AddListener(
            [&met](CharacterAI* partner) { met += partner->ObjectName() == "Pip" ? 1 : 100; });
        Step(80);
        EXPECT_EQ(met, 1);
        const std::vector<std::string> story = TakeStory();
        const long long tumbo = FrameOf(story, "Tumbo -> Done [Pip]");
        const long long pip = FrameOf(story, "Pip -> Done [Tumbo]");
        ASSERT_GE(tumbo, 0) << ::testing::PrintToString(story);
        EXPECT_EQ(tumbo, pip) << ::testing::PrintToString(story);
        EXPECT_EQ(SyncOf("Tumbo").CurrentState, SyncPoint::State::NoSync);
        EXPECT_EQ(SyncOf("Pip").CurrentState, SyncPoint::State::NoSync);
        EXPECT_EQ(SyncOf("Tumbo").SyncOnFrame, -1);
        EXPECT_EQ(std::count_if(story.begin(), story.end(),
                                [](const std::string& s) { return s.ends_with("reset"); }),
                  0);
    }
}

TEST_F(Sync, APartnerThatNeverComesTimesTheWaitOutOnTheFirstReturnAfterTheTimeout) {
    struct Row {
        std::string name;
        float timeout;
        bool givesUp;
    };
    for (const Row& row :
         std::vector<Row>{{"timeout 0.5 s", 0.5F, true}, {"no timeout", -1.0F, false}}) {
        SCOPED_TRACE(row.name);
        ClearScene();
        // Pip idles far longer than the test runs, so it never reaches its sync point.
        Load(Meeter("Tumbo", "Meet", 2, 9, row.timeout) + "," + Meeter("Pip", "Meet", 100000, 9));
        Watch("Tumbo");
        Step(120);
        const std::vector<std::string> story = TakeStory();
        const auto syncs = std::count_if(story.begin(), story.end(), [](const std::string& s) {
            return s.find("Tumbo -> Sync") != std::string::npos;
        });
        const long long reset = FrameOf(story, "Tumbo reset");
        if (row.givesUp) {
            // Arrives in frame 2 and comes back every ten frames: frame 22 is 0.4 s on, 32 is
            // the first return past 0.5 s.
            EXPECT_EQ(reset, 32) << ::testing::PrintToString(story);
            EXPECT_EQ(FrameOf(story, "Tumbo -> Idle"), 32);
        } else {
            EXPECT_EQ(reset, -1);
            EXPECT_GE(syncs, 10);
        }
        EXPECT_EQ(SyncOf("Pip").CurrentState, SyncPoint::State::NoSync);
    }
}

TEST_F(Sync, EveryRebuildOfTheMachineKeepsOneResetHandler) {
    Load(Meeter("Tumbo", "Meet", 2, 9) + "," + Meeter("Pip", "Meet", 2, 9));
    auto& tumbo = Get<CharacterAI>("Tumbo");
    for (int round = 0; round < 3; ++round) {
        tumbo.SetEnabled(false);
        tumbo.SetEnabled(true);
        Step(1);
    }
    EXPECT_EQ(tumbo.OnStateMachineReset.ListenerCount(), 1U);
    SyncOf("Tumbo").CurrentState = SyncPoint::State::Waiting;
    tumbo.CancelCurrentBehaviour();
    Step(2);
    EXPECT_EQ(SyncOf("Tumbo").CurrentState, SyncPoint::State::NoSync) << "a reset clears it";
}

TEST_F(Sync, ASyncPointWhoseStateObjectIsNoCharacterCancelsBackToTheDefault) {
    Load(R"({"name": "Tumbo", "components": [
      {"type": "Pim.AI.CharacterAI", "DefaultState": {"ref": "Tumbo/Idle"}}],
      "children": [{"name": "Idle", "components": [{"type": "Test.Hold", "Frames": 2,
        "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Pick"}}]}], "children": [
        {"name": "Pick", "components": [{"type": "Test.Pick", "Value": "crate",
          "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Sync"}}]}]},
        {"name": "Sync", "components": [{"type": "Pim.AI.SyncPoint", "Identifier": "Meet"}]}]}]})");
    Watch("Tumbo");
    Step(3);
    EXPECT_THAT(TakeStory(), ::testing::ElementsAre(
                                 "frame 2: Tumbo -> Pick [crate]", "frame 2: Tumbo -> Sync [crate]",
                                 "frame 2: Tumbo reset", "frame 2: Tumbo -> Idle"));
    EXPECT_THAT(LogSink().Messages(engine::LogLevel::Warning),
                ::testing::ElementsAre("[Sync:Pim.AI.SyncPoint] SyncPoint needs the partner's "
                                       "character as its state object"));
}

}  // namespace
}  // namespace Pim::AI
