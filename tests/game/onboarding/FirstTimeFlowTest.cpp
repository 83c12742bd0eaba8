#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/framework/LogValue.h"
#include "tests/game/onboarding/OnboardingFixture.h"

namespace Pim::Testing {
namespace {

using Stage = Users::User::OnboardingStage;
using FlowState = OnboardingFirstTime::State;

const char* Name(FlowState state) {
    switch (state) {
        case FlowState::None:
            return "None";
        case FlowState::ShowTumbo:
            return "ShowTumbo";
        case FlowState::HighlightBuild:
            return "HighlightBuild";
        case FlowState::BuildRobot:
            return "BuildRobot";
        case FlowState::BackToTumbo:
            return "BackToTumbo";
        case FlowState::HighlightLevelSelect:
            return "HighlightLevelSelect";
        case FlowState::LevelSelectVO:
            return "LevelSelectVO";
        case FlowState::LevelEnabled:
            return "LevelEnabled";
    }
    return "?";
}

class FirstTimeFlowTest : public OnboardingFixture {
protected:
    // Steps one frame after `act` and writes down the frame when the room or the flow changed
    // or something was asked of the props or heard: "<seconds> <state> | <room><notes>".
    void Frame(const std::function<void()>& act = {}) {
        if (act) {
            act();
        }
        Step();
        const std::string now = std::string(Name(FirstTime().CurrentState())) + " | " + Room();
        const std::string notes = Notes();
        if (now != last || !notes.empty()) {
            story.push_back(Utils::FormatNumber(GetEngine().Time().Time()) + " " + now + notes);
            last = now;
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    static void Tap(const char* machine) { Machine(machine).Toggle(); }

    std::vector<std::string> story;
    std::string last;
};

TEST_F(FirstTimeFlowTest, ANewProfileIsWalkedFromTheGuideToLevelOne) {
    Profile(Stage::FirstTime);
    Load();
    Frames(10);
    // The build station's light is on: the child opens it, builds, and closes it again.
    Frame([] { Tap("Build"); });
    Frames(6);
    Frame([] { Tap("Build"); });
    Frames(10);
    Frame([] { Tap("Levels"); });
    Frames(10);

    EXPECT_EQ(story,
              (std::vector<std::string>{
                  // The guide presents itself in the dark, every machine off.
                  "0.25 ShowTumbo | CenterLight --- presenting, board in onboarding, guide "
                  "presents, not interruptable, VO_Tumbo, LightOn",
                  // Its two-second line ends: the build station's light comes on, and the
                  // station may be opened.
                  "2 HighlightBuild | BuildLight B-- presenting, LightOff, LightOn",
                  // Opened (tapped at 2.5): the build line, not awaited, while the child
                  // builds.
                  "3.5 BuildRobot | BuildLight B-- presenting, VO_Build",
                  // Closed (tapped at 4.25): back to the guide, the station off again; the
                  // light follows in the next frame.
                  "5.25 BackToTumbo | BuildLight --- presenting, VO_After",
                  "5.5 BackToTumbo | CenterLight --- presenting, LightOff, LightOn",
                  "6.25 HighlightLevelSelect | LevelSelectLight -L- presenting, LightOff, "
                  "LightOn",
                  // Opened (tapped at 7): the guide presents it and may be interrupted.
                  "8 LevelSelectVO | LevelSelectLight -L- presenting, interruptable, guide's "
                  "behaviour cancelled, VO_Levels",
                  // The line ends: level 1 on offer, the room lit again without the off
                  // sound, the characters calm from the end of that frame.
                  "9 LevelEnabled | lit -L- calm, board offers level 1",
              }));
    EXPECT_EQ(SavedStage(), "1");
}

TEST_F(FirstTimeFlowTest, EachWaitIsAnsweredOnce) {
    Profile(Stage::FirstTime);
    Load();
    // The build station opened while the guide still speaks, before its light came on: the flow
    // waits for the line, then for an opening that already happened, so it needs a second one.
    Frames(9);
    ASSERT_EQ(FirstTime().CurrentState(), FlowState::HighlightBuild);
    Frame([] { Tap("Build"); });
    Frames(5);
    ASSERT_EQ(FirstTime().CurrentState(), FlowState::BuildRobot);
    // Closing, then the flow runs on to the level select; a second close and open of the build
    // station (it is off) and of the level select after the flow ended change nothing.
    Frame([] { Tap("Build"); });
    Frames(10);
    Frame([] { Tap("Levels"); });
    Frames(10);
    ASSERT_EQ(FirstTime().CurrentState(), FlowState::LevelEnabled);
    story.clear();
    Frame([] { Tap("Levels"); });
    Frames(5);
    Frame([] { Tap("Levels"); });
    Frames(5);
    Frame([] { Tap("Build"); });
    EXPECT_EQ(FirstTime().CurrentState(), FlowState::LevelEnabled);
    for (const std::string& line : story) {
        EXPECT_EQ(line.find("board"), std::string::npos) << line;
    }
}

TEST_F(FirstTimeFlowTest, SwitchedOffMidwayTheFlowForgetsWhatItWaitedFor) {
    Profile(Stage::FirstTime);
    Load();
    // Off while the guide speaks, on again: the line ends, and nothing moves.
    Step(2);
    FirstTime().SetEnabled(false);
    FirstTime().SetEnabled(true);
    Step(12);
    EXPECT_EQ(FirstTime().CurrentState(), FlowState::None);
    // Started again, off while it waits for the build station: opening it moves nothing.
    FirstTime().StartOnboarding();
    Step(9);
    ASSERT_EQ(FirstTime().CurrentState(), FlowState::HighlightBuild);
    FirstTime().SetEnabled(false);
    FirstTime().SetEnabled(true);
    Machine("Build").Toggle();
    Step(6);
    EXPECT_EQ(Machine("Build").CurrentState(), DisplayableObject::State::In);
    EXPECT_EQ(FirstTime().CurrentState(), FlowState::None);
}

TEST_F(FirstTimeFlowTest, ALineThatCannotSoundLetsTheFlowGoOnAfterItsLength) {
    struct Row {
        const char* name;
        std::vector<std::string> failing;
        std::string tumboLine;
        // When the build station lights up, seconds after the scene was loaded.
        double buildLit;
    };
    // The guide's first line is known to last two seconds; a line the library lacks lasts the
    // flow's fallback (4 s). The line starts in the first frame, whose time already counts
    // for it, so it ends 2 s (4 s) after the load.
    const std::vector<Row> rows = {
        {"heard", {}, "VO_Tumbo", 2.0},
        {"its file is missing", {"VO_Tumbo"}, "VO_Tumbo", 2.0},
        {"the library lacks it", {}, "VO_Nobody", 4.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        backend->FailingGroups = row.failing;
        Profile(Stage::FirstTime);
        Load("", R"(, "PresentTumboVO": ")" + row.tumboLine + R"(")");
        const double start = GetEngine().Time().Time();
        double lit = -1.0;
        for (int frame = 0; frame < 24 && lit < 0.0; ++frame) {
            Step();
            if (FirstTime().CurrentState() == FlowState::HighlightBuild) {
                lit = GetEngine().Time().Time();
            }
        }
        EXPECT_DOUBLE_EQ(lit - start, row.buildLit);
        Unload();
    }
}

TEST_F(FirstTimeFlowTest, TheManagerPicksTheFlowFromTheProfile) {
    struct Row {
        const char* name;
        Stage stage;
        std::vector<std::string> unopened;
        const char* firstTime;
        const char* boxes;
    };
    const std::vector<Row> rows = {
        {"a new profile", Stage::FirstTime, {}, "ShowTumbo", "None"},
        {"a part to unpack", Stage::BoxOpening, {"Robot1_Head"}, "None", "HighlightBoxOpening"},
        {"nothing to unpack yet", Stage::BoxOpening, {}, "None", "None"},
        {"finished", Stage::Finished, {"Robot1_Head"}, "None", "None"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Profile(row.stage, row.unopened);
        Load();
        Step();
        EXPECT_STREQ(Name(FirstTime().CurrentState()), row.firstTime);
        EXPECT_EQ(BoxFlow().CurrentState() == OnboardingBoxOpening::State::HighlightBoxOpening,
                  std::string(row.boxes) == "HighlightBoxOpening");
        Unload();
    }
    // With no profile chosen yet (the profile menu is up) nothing runs, and no profile is made.
    Users::UserData::SetCurrentUser(nullptr);
    const int profiles = Users::UserData::UserCount();
    Load();
    Step();
    EXPECT_EQ(FirstTime().CurrentState(), FlowState::None);
    EXPECT_EQ(Users::UserData::UserCount(), profiles);
    EXPECT_EQ(Users::UserData::CurrentUserId(), "");
}

}  // namespace
}  // namespace Pim::Testing
