/*
 * Follows a ManagedCoroutine through start, natural end, stop and the disabling of its owner. Each
 * test wraps a routine that tells the fixture's story when it starts and ends, then steps frames
 * and compares the story, the running mark and the number of routines the owner has in the
 * scheduler.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/routine/RoutineScheduler.h"
#include "engine/core/routine/RoutineWaits.h"
#include "game/framework/ManagedCoroutine.h"
#include "tests/game/framework/FrameworkFixture.h"

namespace Pim::Testing {
namespace {

using Story = std::vector<std::string>;

class ManagedCoroutines : public FrameworkFixture {
protected:
    Probe& owner = MakeOn("Behaviour");

    // A routine of `frames` frames that tells when it starts and ends.
    Utils::ManagedCoroutine::Factory Frames(int frames) {
        // A factory is passed rather than a routine, so each start can build a fresh one; a
        // finished or stopped routine cannot be rewound.
        return [this, frames] { return Run(this, frames); };
    }
    // Static, with its inputs as parameters: a coroutine copies its parameters into its own frame,
    // whereas the captures of a lambda coroutine live in the lambda object and can be gone by the
    // time it resumes.
    static engine::Routine Run(ManagedCoroutines* self, int frames) {
        self->Tell("run starts");
        for (int i = 0; i < frames; ++i) {
            co_await engine::NextFrame{};
        }
        self->Tell("run ends");
    }

    std::size_t OwnedRoutines() { return GetEngine().Routines().CountOwnedBy(&owner); }
};

TEST_F(ManagedCoroutines, RunningFromTheStartCallUntilThePassThatEndsTheRoutine) {
    Utils::ManagedCoroutine run(owner, Frames(2));
    EXPECT_FALSE(run.IsRunning());

    run.Start();
    EXPECT_TRUE(run.IsRunning());
    Step();
    EXPECT_TRUE(run.IsRunning());
    Step();
    EXPECT_FALSE(run.IsRunning()) << "cleared in the same pass in which the routine ends";
    EXPECT_EQ(TakeStory(), (Story{"frame 0: run starts", "frame 2: run ends"}));
}

TEST_F(ManagedCoroutines, StartingTwiceRunsOneRoutineAndStoppingWhenStoppedDoesNothing) {
    Utils::ManagedCoroutine run(owner, Frames(3));
    run.Stop();
    EXPECT_FALSE(run.IsRunning());

    run.Start();
    run.Start();
    EXPECT_EQ(OwnedRoutines(), 1U);
    EXPECT_EQ(TakeStory(), Story{"frame 0: run starts"});

    Step();
    run.Stop();
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(OwnedRoutines(), 0U) << "the wrapped routine ends with the outer one";
    run.Stop();
    Step(4);
    // With three frames to run, the end was due at frame 3. Five frames have now passed in total
    // and "run ends" was not told.
    EXPECT_TRUE(TakeStory().empty());

    run.Start();
    EXPECT_TRUE(run.IsRunning()) << "a stopped one can start again";
}

TEST_F(ManagedCoroutines, ADisabledOwnerEndsTheRoutineButLeavesItMarkedRunning) {
    Utils::ManagedCoroutine run(owner, Frames(2));
    run.Start();
    // Disabling ends the routine for good, and enabling again does not resume it. The wrapper is
    // not told, so its mark stays set until Stop clears it.
    owner.SetEnabled(false);
    owner.SetEnabled(true);
    Step(3);

    EXPECT_TRUE(run.IsRunning());
    EXPECT_EQ(TakeStory(), Story{"frame 0: run starts"});
    run.Stop();
    EXPECT_FALSE(run.IsRunning());
}

TEST_F(ManagedCoroutines, AnOwnerThatCannotRunRoutinesRunsNothing) {
    Utils::ManagedCoroutine run(owner, Frames(1));
    owner.SetEnabled(false);
    run.Start();

    EXPECT_FALSE(run.IsRunning());
    EXPECT_TRUE(TakeStory().empty());
}

}  // namespace
}  // namespace Pim::Testing
