#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/framework/LogValue.h"
#include "tests/game/onboarding/OnboardingFixture.h"

namespace Pim::Testing {
namespace {

using Stage = Users::User::OnboardingStage;
using BoxState = OnboardingBoxOpening::State;

class BoxOpeningFlowTest : public OnboardingFixture {
protected:
    // "<state> | <room><notes>" after one frame (after `act`).
    std::string Frame(const std::function<void()>& act = {}) {
        if (act) {
            act();
        }
        Step();
        const BoxState state = BoxFlow().CurrentState();
        const char* name = state == BoxState::None                  ? "None"
                           : state == BoxState::HighlightBoxOpening ? "HighlightBoxOpening"
                                                                    : "OpenBox";
        return std::string(name) + " | " + Room() + Notes();
    }
};

TEST_F(BoxOpeningFlowTest, TheFirstBoxIsOpenedUnderGuidanceAndTheNextWithout) {
    Profile(Stage::BoxOpening, {"Robot1_Head", "Robot2_Legs"});
    Load();
    std::vector<std::string> story;
    story.push_back(Frame());
    // A part taken before the room opened (it cannot be) does not end the flow.
    story.push_back(Frame([] { Stand().OnCollectItem.Invoke(); }));
    // The child opens the box room.
    story.push_back(Frame([] { Machine("Boxes").Toggle(); }));
    story.push_back(Frame());
    // The room's "part taken" event, raised by the room when the child takes the shown part.
    story.push_back(Frame([] { Stand().OnCollectItem.Invoke(); }));
    story.push_back(Frame([] { Stand().OnCollectItem.Invoke(); }));
    EXPECT_EQ(story, (std::vector<std::string>{
                         // Dimmed, the box room lit and the only machine on.
                         "HighlightBoxOpening | BoxOpeningLight --X presenting, VO_Boxes, LightOn",
                         // A frame later the room is told it may not be closed.
                         "HighlightBoxOpening | BoxOpeningLight --X presenting, not closable",
                         // It starts opening: once more, not closable.
                         "OpenBox | BoxOpeningLight --X presenting, not closable",
                         "OpenBox | BoxOpeningLight --X presenting",
                         // The part is taken: closable, every machine on, the room lit without
                         // the off sound, the characters calm.
                         "OpenBox | lit BLX calm, closable",
                         // The next box is the child's own business.
                         "OpenBox | lit BLX calm",
                     }));
    EXPECT_EQ(SavedStage(), "2");
    // The next visit with a part left starts no flow.
    Unload();
    Load();
    Step(2);
    EXPECT_EQ(BoxFlow().CurrentState(), BoxState::None);
    EXPECT_EQ(Shown(), "lit");
}

TEST_F(BoxOpeningFlowTest, LeavingBeforeThePartIsTakenStartsTheFlowAgainNextTime) {
    Profile(Stage::BoxOpening, {"Robot1_Head"});
    Load();
    Step(2);
    Machine("Boxes").Toggle();
    Step(2);
    ASSERT_EQ(BoxFlow().CurrentState(), BoxState::OpenBox);
    Unload();
    EXPECT_EQ(SavedStage(), "1");
    Load();
    Step();
    EXPECT_EQ(BoxFlow().CurrentState(), BoxState::HighlightBoxOpening);
}

}  // namespace
}  // namespace Pim::Testing
