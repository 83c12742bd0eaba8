#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/framework/LogValue.h"
#include "tests/game/onboarding/OnboardingFixture.h"

namespace Pim::Testing {
namespace {

using Highlight = OnboardingHighlights::Highlight;
using State = OnboardingHighlights::State;

const char* Name(State state) {
    switch (state) {
        case State::Lit:
            return "Lit";
        case State::Dark:
            return "Dark";
        case State::Waiting:
            return "Waiting";
        case State::Highlight:
            return "Highlight";
    }
    return "?";
}

// The highlighter alone: a finished profile, so neither flow touches it.
class HighlighterTest : public OnboardingFixture {
protected:
    void SetUp() override { Profile(Users::User::OnboardingStage::Finished); }

    // "<state> <what is shown><sounds>" after one frame.
    std::string Frame() {
        Step();
        return std::string(Name(Highlighter().CurrentState())) + " " + Shown() + Notes();
    }
};

TEST_F(HighlighterTest, ChangingLightsHoldsGoesDarkAndComesOnWithItsSounds) {
    Load(R"(, "WaitToTurnOff": 0.5, "WaitToTurnOn": 0.5)");
    Step();
    Highlighter().TransitionTo(Highlight::Center);
    std::vector<std::string> story{Frame(), Frame(), Frame()};
    // Build asked for while Center is shown.
    Highlighter().TransitionTo(Highlight::Build);
    for (int i = 0; i < 5; ++i) {
        story.push_back(Frame());
    }
    // Back to Lit, the off sound skipped.
    Highlighter().SkipNextSound();
    Highlighter().TransitionTo(Highlight::Lit);
    for (int i = 0; i < 3; ++i) {
        story.push_back(Frame());
    }
    EXPECT_EQ(story, (std::vector<std::string>{
                         // Dark at once, the wait to turn on counted from the same frame.
                         "Waiting dark",
                         "Highlight CenterLight, LightOn",
                         "Highlight CenterLight",
                         // The old light holds, then the off sound and dark; each wait starts
                         // counting in the frame it begins.
                         "Waiting CenterLight",
                         "Waiting dark, LightOff",
                         "Highlight BuildLight, LightOn",
                         "Highlight BuildLight",
                         "Highlight BuildLight",
                         "Waiting BuildLight",
                         "Lit lit",
                         "Lit lit",
                     }));
}

TEST_F(HighlighterTest, WithoutWaitsAChangeCompletesInOneFrame) {
    Load();
    Step();
    Highlighter().TransitionTo(Highlight::Center);
    EXPECT_EQ(Frame(), "Highlight CenterLight, LightOn");
    Highlighter().TransitionTo(Highlight::BoxOpening);
    EXPECT_EQ(Frame(), "Highlight BoxOpeningLight, LightOff, LightOn");
    Highlighter().TransitionTo(Highlight::Dark);
    EXPECT_EQ(Frame(), "Dark dark, LightOff");
    Highlighter().TransitionTo(Highlight::Lit);
    EXPECT_EQ(Frame(), "Lit lit");
    // Disabled and enabled again, it shows nothing, though it still wants the light it was
    // asked for last.
    Highlighter().TransitionTo(Highlight::Build);
    EXPECT_EQ(Frame(), "Highlight BuildLight, LightOn");
    Highlighter().SetEnabled(false);
    Highlighter().SetEnabled(true);
    EXPECT_EQ(Shown(), "lit");
    EXPECT_EQ(Highlighter().Target(), Highlight::Build);
}

}  // namespace
}  // namespace Pim::Testing
