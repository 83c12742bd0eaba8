/*
 * Checks when delayed callbacks run, counted in frames, seconds or physics steps or set for the
 * end of a frame, and when they are lost. Callbacks write to the fixture's story with the frame
 * they ran in, Step moves time on, and TakeStory gives the lines to compare. The order of the
 * lines matters as much as their frame numbers.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "tests/game/framework/FrameworkFixture.h"

namespace Pim::Testing {
namespace {

using Story = std::vector<std::string>;

// Frames are 0.25 s with two physics steps each; "frame 0" is before the first Step.
class TimedCallbacks : public FrameworkFixture {
protected:
    Probe& probe = MakeOn("Timer");

    std::function<void()> Note(std::string what) {
        // The text is copied into the callback, which runs long after Note has returned. Whether a
        // physics step is under way is asked when it runs, not when it is requested.
        return [this, what] {
            Tell(what + (GetEngine().Time().InFixedStep() ? " (physics step)" : ""));
        };
    }
};

TEST_F(TimedCallbacks, FrameCountsDecideTheFrameOfTheCallback) {
    probe.CallAfterFrames(0, Note("after 0 frames"));
    Tell("requests made");
    probe.CallAfterFrames(1, Note("after 1 frame"));
    probe.CallAfterFrames(2, Note("after 2 frames"));
    // A negative count acts like 0: the callback runs inside the call, so its line still belongs
    // to frame 0.
    probe.CallAfterFrames(-3, Note("after -3 frames"));
    Step(3);

    EXPECT_EQ(TakeStory(), (Story{"frame 0: after 0 frames", "frame 0: requests made",
                                  "frame 0: after -3 frames", "frame 1: after 1 frame",
                                  "frame 2: after 2 frames"}));
}

TEST_F(TimedCallbacks, EachKindWaitsItsOwnWay) {
    probe.CallAfter(0.5F, Note("after 0.5 s"));
    probe.CallAfterFixedUpdates(3, Note("after 3 physics steps"));
    probe.CallAtEndOfFrame(Note("at the end of the frame"));
    Tell("requests made");
    Step(3);

    // At 0.25 s a frame, 0.5 s is over in frame 2. With two physics steps a frame, the third is
    // the first step of frame 2, and it comes before the callback that waits for seconds.
    EXPECT_EQ(TakeStory(),
              (Story{"frame 0: requests made", "frame 1: at the end of the frame",
                     "frame 2: after 3 physics steps (physics step)", "frame 2: after 0.5 s"}));
}

TEST_F(TimedCallbacks, EndOfFrameCallbackComesAtTheEndOfTheFrameThatAskedForIt) {
    // Making the request from Update places it inside a running frame, which a call between two
    // Steps cannot do.
    struct Asker : Probe {
        std::function<void()> OnUpdateDo;
        void Update() override {
            if (OnUpdateDo) {
                OnUpdateDo();
            }
        }
    };
    Asker& asker = MakeOn<Asker>("Asker");
    asker.OnUpdateDo = [&] {
        if (GetEngine().Time().FrameCount() == 2) {
            Tell("update");
            asker.CallAtEndOfFrame(Note("end of frame"));
            // Requested last but told before the end of the frame, since a count of 0 does not
            // wait.
            asker.CallAfterFrames(0, Note("at once"));
        }
    };
    Step(3);

    EXPECT_EQ(TakeStory(), (Story{"frame 2: update", "frame 2: at once", "frame 2: end of frame"}));
}

TEST_F(TimedCallbacks, NothingIsScheduledOnAnInactiveObject) {
    probe.GetGameObject().SetActive(false);
    probe.CallAfter(0.25F, Note("after"));
    probe.CallAfterFrames(1, Note("frames"));
    probe.CallAfterFrames(0, Note("frames at once"));
    probe.CallAfterFixedUpdates(1, Note("steps"));
    // Active again before any frame runs, so an empty story means the requests were dropped when
    // made, not held back until later.
    probe.GetGameObject().SetActive(true);
    Step(3);

    EXPECT_TRUE(TakeStory().empty());
    EXPECT_EQ(WarningCount(), 0U) << "the guard drops the callback quietly";
}

TEST_F(TimedCallbacks, DisablingOrDestroyingTheComponentLosesPendingCallbacks) {
    Probe& doomed = MakeOn("Doomed");
    Probe& witness = MakeOn("Witness");
    probe.CallAfterFrames(2, Note("from the disabled one, by frames"));
    probe.CallAfter(0.5F, Note("from the disabled one, by seconds"));
    probe.CallAfterFixedUpdates(4, Note("from the disabled one, by steps"));
    doomed.CallAfterFrames(2, Note("from the destroyed one"));
    // Due in the same frame as the lost ones, the witness shows that callbacks did run then.
    witness.CallAfterFrames(2, Note("from the witness"));
    Step(1);
    // Requested after frame 1, these two would run at the end of frame 2. The earlier requests
    // fall due in that frame as well: 2 frames, 0.5 s, or 4 steps at two a frame.
    doomed.CallAtEndOfFrame(Note("from the destroyed one, at the end of the frame"));
    probe.CallAtEndOfFrame(Note("from the disabled one, at the end of the frame"));

    probe.SetEnabled(false);
    engine::DestroyImmediate(doomed);
    // Enabling the component again before frame 2 must not bring its callbacks back.
    probe.SetEnabled(true);
    Step(3);

    EXPECT_EQ(TakeStory(), Story{"frame 2: from the witness"});
}

}  // namespace
}  // namespace Pim::Testing
