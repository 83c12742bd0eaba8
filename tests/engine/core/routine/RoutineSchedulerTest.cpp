/*
 * Drives RoutineScheduler through a simulated frame loop and compares what its coroutines wrote
 * with an expected story. Routines started on the scheduler run at once up to their first wait,
 * and the loop's passes then resume them, each line being stamped with frame and pass. Comparing
 * whole stories therefore checks order and timing together. The tests cover the kinds of wait,
 * nesting, stopping by handle or owner, starting in mid-frame, escaping exceptions, deep nesting
 * and teardown. Routines hold references to the loop or to a test's locals, so those must outlive
 * the coroutine frames.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineScheduler.h"

namespace engine {
namespace {

using Story = std::vector<std::string>;

// A tiny frame loop around the scheduler: a fake game clock, the three passes in frame order,
// and a story that every routine writes to, stamped with the frame number and the pass.
struct FrameLoop {
    Story story;
    Story errors;
    // Stays null until an error is reported, then holds the owner of the latest one.
    const void* errorOwner = nullptr;
    int frame = 0;
    std::string phase = "setup";
    double time = 0.0;
    double frameSeconds = 0.25;
    // Zero halts the game clock while frames go on being counted and passes go on running.
    double timeScale = 1.0;
    bool flag = false;
    // Runs between the fixed and frame passes, so a test can act in mid-frame. What it changes is
    // seen by the frame pass of the same frame.
    std::function<void()> onUpdate;
    // Last, so that it is destroyed first: destroying frames writes to the story.
    RoutineScheduler scheduler{[this] { return time; },
                               [this](const RoutineError& error) {
                                   errors.push_back(error.Message);
                                   errorOwner = error.Owner;
                               }};

    // Builds lines such as "1 frame: b": frame number, pass, then text. The expected stories spell
    // out this exact form.
    void Note(std::string_view text) {
        story.push_back(std::to_string(frame) + " " + phase + ": " + std::string(text));
    }

    // The clock moves before BeginFrame and before any pass, so all the waits of one frame see the
    // same time. The phase is set ahead of each pass because routines write their notes while the
    // pass is running. With fixedSteps at 0 the frame has no physics step and fixed waiters stay
    // waiting.
    void Frame(int fixedSteps = 1) {
        ++frame;
        time += frameSeconds * timeScale;
        scheduler.BeginFrame();
        phase = "fixed";
        for (int step = 0; step < fixedSteps; ++step) {
            scheduler.ResumeFixedWaiters();
        }
        phase = "update";
        if (onUpdate) {
            onUpdate();
        }
        phase = "frame";
        scheduler.ResumeFrameWaiters();
        phase = "end";
        scheduler.ResumeEndOfFrameWaiters();
        // Work done between frames gets its own stamp, distinct from "setup" before the first
        // frame.
        phase = "idle";
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
};

// Notes when the frame holding it is destroyed: by finishing, or by being stopped.
struct Guard {
    FrameLoop& loop;
    std::string name;
    Guard(FrameLoop& loop, std::string name) : loop(loop), name(std::move(name)) {}
    // Copying or moving is ruled out, so one guard writes exactly one "gone" line.
    Guard(const Guard&) = delete;
    Guard(Guard&&) = delete;
    Guard& operator=(const Guard&) = delete;
    Guard& operator=(Guard&&) = delete;
    ~Guard() { loop.Note(name + " gone"); }
};

// The numeric values end up in routine names in the owner test, so reordering these changes its
// expected story.
enum class Kind { Frame, Seconds, Fixed, EndOfFrame, UntilTrue, UntilFalse };

// Waits once in the given way. The name is taken by value and so lives in the coroutine frame,
// since the caller's string may be gone by the time the routine resumes.
Routine AwaitOnce(FrameLoop& loop, std::string name, Kind kind) {
    // Declared before anything else, so its "gone" line comes after "resumes" when the routine
    // finishes, and alone when it is stopped while waiting.
    const Guard guard{loop, name};
    loop.Note(name + " begins");
    switch (kind) {
        case Kind::Frame:
            co_await NextFrame{};
            break;
        case Kind::Seconds:
            co_await WaitSeconds{0.0};
            break;
        case Kind::Fixed:
            co_await NextFixedUpdate{};
            break;
        case Kind::EndOfFrame:
            co_await EndOfFrame{};
            break;
        case Kind::UntilTrue:
            co_await WaitUntil{[] { return true; }};
            break;
        case Kind::UntilFalse:
            co_await WaitUntil{[] { return false; }};
            break;
    }
    loop.Note(name + " resumes");
}

// Writes one line inside Start and one in each later frame pass. It ends only by being stopped or
// by the scheduler's destruction.
Routine Forever(FrameLoop& loop, std::string name) {
    for (;;) {
        loop.Note(name);
        co_await NextFrame{};
    }
}

// Finishes without waiting; the co_return is what makes it a coroutine at all.
Routine Instant(FrameLoop& loop, std::string name) {
    loop.Note(name);
    co_return;
}

// --- First segment ------------------------------------------------------------------------

TEST(RoutineScheduler, FirstSegmentRunsInsideStartUpToTheFirstWait) {
    FrameLoop loop;
    const RoutineHandle handle = loop.scheduler.Start(AwaitOnce(loop, "a", Kind::Frame), &loop);
    // The guard's "gone" line is missing because the routine is only suspended. It is written at
    // the end of the test, when the loop destroys its scheduler while the story still exists.
    EXPECT_EQ(loop.story, (Story{"0 setup: a begins"}));
    EXPECT_TRUE(loop.scheduler.IsRunning(handle));
    EXPECT_EQ(loop.scheduler.Count(), 1U);
    EXPECT_EQ(loop.scheduler.CountOwnedBy(&loop), 1U);
}

TEST(RoutineScheduler, RoutineFinishingInItsFirstSegmentIsOverWhenStartReturns) {
    FrameLoop loop;
    const RoutineHandle handle = loop.scheduler.Start(Instant(loop, "a"), &loop);
    EXPECT_EQ(loop.story, (Story{"0 setup: a"}));
    // A finished routine still gets a real handle. Null means that nothing was started, so callers
    // need IsRunning to tell whether it is already over.
    EXPECT_FALSE(handle.IsNull());
    EXPECT_FALSE(loop.scheduler.IsRunning(handle));
    EXPECT_EQ(loop.scheduler.Count(), 0U);
    EXPECT_EQ(loop.scheduler.CountOwnedBy(&loop), 0U);
}

TEST(RoutineScheduler, EmptyRoutineStartsNothing) {
    FrameLoop loop;
    Routine made = Instant(loop, "a");
    const Routine taken = std::move(made);
    // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from routine is the case under test
    const RoutineHandle handle = loop.scheduler.Start(std::move(made), &loop);
    EXPECT_TRUE(handle.IsNull());
    EXPECT_FALSE(loop.scheduler.IsRunning(handle));
    // The routine now held by taken was created but not started, so this also shows that calling a
    // coroutine function does not run its body.
    EXPECT_TRUE(loop.story.empty());
}

// --- Each wait kind as a story of frames ------------------------------------------------------

Routine ThreeFrames(FrameLoop& loop) {
    loop.Note("a");
    co_await NextFrame{};
    loop.Note("b");
    co_await NextFrame{};
    loop.Note("c");
}

// With 2, 0, 1 and 0 steps in four frames, step 0 is noted in Start, steps 1 and 2 in frame 1,
// nothing in frame 2, and step 3 in frame 3.
Routine FixedSteps(FrameLoop& loop) {
    for (int step = 0; step < 3; ++step) {
        loop.Note("step " + std::to_string(step));
        co_await NextFixedUpdate{};
    }
    loop.Note("step 3");
}

Routine EndsOfFrames(FrameLoop& loop) {
    loop.Note("a");
    co_await EndOfFrame{};
    loop.Note("b");
    co_await EndOfFrame{};
    loop.Note("c");
}

// Whether a wait ends in the same frame depends on pass order. End of frame comes after the frame
// pass, so "c" follows "b" in frame 1; the fixed pass of frame 1 is already over by then, so "d"
// has to wait for frame 2.
Routine AcrossThePasses(FrameLoop& loop) {
    loop.Note("a");
    co_await NextFrame{};
    loop.Note("b");
    co_await EndOfFrame{};
    loop.Note("c");
    co_await NextFixedUpdate{};
    loop.Note("d");
    co_await EndOfFrame{};
    loop.Note("e");
}

// The condition writes a line each time it is asked, which makes the number and the place of the
// calls part of the story.
Routine UntilFlag(FrameLoop& loop) {
    loop.Note("a");
    co_await WaitUntil{[&loop] {
        loop.Note("asked");
        return loop.flag;
    }};
    loop.Note("b");
}

// At 0.25 s a frame, the 0.5 s wait ends in frame 2. The zero wait then still costs one frame and
// ends in frame 3.
Routine Seconds(FrameLoop& loop) {
    loop.Note("a");
    co_await WaitSeconds{0.5};
    loop.Note("b");
    co_await WaitSeconds{0.0};
    loop.Note("c");
}

TEST(RoutineScheduler, EachWaitResumesAtItsPlaceInTheFrame) {
    struct Row {
        const char* name;
        // A function and not a ready-made routine, because each row has to create its coroutine on
        // its own fresh loop.
        Routine (*body)(FrameLoop&);
        std::vector<int> fixedStepsPerFrame;
        Story expected;
        // Frames count from 1, so -1 matches none and the flag stays down.
        int raiseFlagInFrame = -1;
    };
    const std::vector<Row> rows = {
        {"next frame, once per frame",
         ThreeFrames,
         {1, 1, 1},
         {"0 setup: a", "1 frame: b", "2 frame: c"}},
        {"next physics step, once per step, none without a step",
         FixedSteps,
         {2, 0, 1, 0},
         {"0 setup: step 0", "1 fixed: step 1", "1 fixed: step 2", "3 fixed: step 3"}},
        {"end of frame, once per frame",
         EndsOfFrames,
         {1, 1, 1},
         {"0 setup: a", "1 end: b", "2 end: c"}},
        {"frame, then end of the same frame, then the next physics step",
         AcrossThePasses,
         {1, 1, 1},
         {"0 setup: a", "1 frame: b", "1 end: c", "2 fixed: d", "2 end: e"}},
        {"until: asked once per frame from the next frame on",
         UntilFlag,
         {1, 1, 1, 1},
         {"0 setup: a", "1 frame: asked", "2 frame: asked", "3 frame: asked", "3 frame: b"},
         3},
        {"seconds of game time; zero waits for the next frame",
         Seconds,
         {1, 1, 1, 1},
         {"0 setup: a", "2 frame: b", "3 frame: c"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FrameLoop loop;
        // The flag goes up in the update of frame 3, before that frame's pass asks the condition,
        // so the routine gets its answer in the same frame.
        loop.onUpdate = [&loop, &row] {
            if (loop.frame == row.raiseFlagInFrame) {
                loop.flag = true;
            }
        };
        const RoutineHandle handle = loop.scheduler.Start(row.body(loop), &loop);
        for (const int steps : row.fixedStepsPerFrame) {
            loop.Frame(steps);
        }
        EXPECT_EQ(loop.story, row.expected);
        EXPECT_FALSE(loop.scheduler.IsRunning(handle));
    }
}

// --- WaitSeconds against the clock ------------------------------------------------------------

Routine FramesThenSeconds(FrameLoop& loop, int framesFirst, double seconds, int& resumedIn) {
    for (int i = 0; i < framesFirst; ++i) {
        co_await NextFrame{};
    }
    // The time is counted from here, so frames already spent in the loop above do not shorten the
    // wait.
    co_await WaitSeconds{seconds};
    resumedIn = loop.frame;
}

// A wait of 0.3 s is 2.4 frames and ends in frame 3, at 0.375 s. Three frames followed by 0.5 s
// end in frame 3 + 4 = 7. Zero and negative times do not resume at once but in the next frame.
TEST(RoutineScheduler, WaitSecondsResumesInTheFirstFrameAtOrPastItsTime) {
    struct Row {
        const char* name;
        int framesFirst;
        double seconds;
        int expectedFrame;
    };
    // Frames are 0.125 s of game time, exact in binary, so "at" means exactly at.
    const std::vector<Row> rows = {
        {"exactly four frames", 0, 0.5, 4},
        {"measured from the await, not the start", 3, 0.5, 7},
        {"between frames rounds up to the next frame", 0, 0.3, 3},
        {"less than a frame", 0, 0.01, 1},
        {"zero", 0, 0.0, 1},
        {"negative", 2, -3.0, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FrameLoop loop;
        loop.frameSeconds = 0.125;
        int resumedIn = -1;
        loop.scheduler.Start(FramesThenSeconds(loop, row.framesFirst, row.seconds, resumedIn),
                             &loop);
        loop.Frames(12);
        EXPECT_EQ(resumedIn, row.expectedFrame);
    }
}

TEST(RoutineScheduler, WaitOfAWholeNumberOfFramesIsNotLengthenedByRounding) {
    // 105 frames of 1/60 s add up to a hair under 1.75 s in floating point.
    FrameLoop loop;
    loop.frameSeconds = 1.0 / 60.0;
    int resumedIn = -1;
    loop.scheduler.Start(FramesThenSeconds(loop, 0, 1.75, resumedIn), &loop);
    loop.Frames(110);
    // A strict comparison of the summed clock with 1.75 would miss frame 105 by the rounding error
    // and resume in 106, so the scheduler has to allow a small tolerance.
    EXPECT_EQ(resumedIn, 105);
}

// The wait follows the game clock, not the frame count: frame 1 brings 0.125 s, frames 2 to 6 add
// nothing, and frame 7 reaches 0.25 s.
TEST(RoutineScheduler, WaitSecondsHoldsWhileGameTimeIsHalted) {
    FrameLoop loop;
    loop.frameSeconds = 0.125;
    int resumedIn = -1;
    loop.scheduler.Start(FramesThenSeconds(loop, 0, 0.25, resumedIn), &loop);
    loop.Frame();  // 0.125 s
    loop.timeScale = 0.0;
    loop.Frames(5);
    EXPECT_EQ(resumedIn, -1);
    loop.timeScale = 1.0;
    loop.Frame();  // 0.25 s, in frame 7
    EXPECT_EQ(resumedIn, 7);
}

// --- Nesting ----------------------------------------------------------------------------------

Routine Child(FrameLoop& loop) {
    const Guard guard{loop, "child"};
    loop.Note("child begins");
    co_await NextFrame{};
    loop.Note("child middle");
    co_await NextFrame{};
    loop.Note("child ends");
}

// Awaits one child that takes two frames and one that finishes without waiting, so both ways back
// into a parent are covered.
Routine Parent(FrameLoop& loop) {
    const Guard guard{loop, "parent"};
    loop.Note("parent begins");
    co_await Child(loop);
    loop.Note("parent resumes");
    co_await Instant(loop, "instant child");
    loop.Note("parent after instant child");
    co_await NextFrame{};
    loop.Note("parent ends");
}

// A finished child costs its parent no extra frame. The child's locals are destroyed before the
// parent goes on, hence "child gone" ahead of "parent resumes", and the instant child runs through
// within the same pass.
TEST(RoutineScheduler, ParentResumesInThePassThatEndsItsChild) {
    FrameLoop loop;
    const RoutineHandle handle = loop.scheduler.Start(Parent(loop), &loop);
    loop.Frames(4);
    EXPECT_EQ(loop.story, (Story{
                              "0 setup: parent begins",
                              "0 setup: child begins",
                              "1 frame: child middle",
                              "2 frame: child ends",
                              "2 frame: child gone",
                              "2 frame: parent resumes",
                              "2 frame: instant child",
                              "2 frame: parent after instant child",
                              "3 frame: parent ends",
                              "3 frame: parent gone",
                          }));
    EXPECT_FALSE(loop.scheduler.IsRunning(handle));
    EXPECT_EQ(loop.scheduler.Count(), 0U);
}

// Only the outer handle is known to the caller, yet stopping it ends the child that is actually
// waiting. Neither body runs any further; only the destructors write, child before parent, so a
// child may still use what its parent holds while it is being destroyed.
TEST(RoutineScheduler, StoppingParentEndsWaitingChildSilentlyInnermostFirst) {
    FrameLoop loop;
    const RoutineHandle handle = loop.scheduler.Start(Parent(loop), &loop);
    loop.Frame();
    loop.onUpdate = [&loop, handle] {
        if (loop.frame == 2) {
            EXPECT_TRUE(loop.scheduler.Stop(handle));
        }
    };
    loop.Frames(3);
    EXPECT_EQ(loop.story, (Story{
                              "0 setup: parent begins",
                              "0 setup: child begins",
                              "1 frame: child middle",
                              "2 update: child gone",
                              "2 update: parent gone",
                          }));
    EXPECT_EQ(loop.scheduler.Count(), 0U);
}

// Waits before throwing, so the exception comes out of a resumed segment and not out of the Start
// call.
Routine Throws(FrameLoop& loop) {
    loop.Note("thrower waits");
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

// The next wait stands after the catch block because C++ does not allow co_await inside a handler.
// Resuming from it shows that the parent is still scheduled after catching.
Routine CatchesChild(FrameLoop& loop) {
    try {
        co_await Throws(loop);
    } catch (const std::exception& error) {
        loop.Note(std::string("caught ") + error.what());
    }
    co_await NextFrame{};
    loop.Note("parent carries on");
}

TEST(RoutineScheduler, ExceptionOfNestedRoutineIsRethrownAtTheParentsAwait) {
    FrameLoop loop;
    loop.scheduler.Start(CatchesChild(loop), &loop);
    loop.Frames(2);
    EXPECT_EQ(loop.story, (Story{"0 setup: thrower waits", "1 frame: caught boom",
                                 "2 frame: parent carries on"}));
    // An exception that a parent catches is settled there and must not reach the error handler as
    // well.
    EXPECT_TRUE(loop.errors.empty());
}

// --- Stopping ---------------------------------------------------------------------------------

TEST(RoutineScheduler, StoppedHandleStaysStoppedWhenItsSlotIsReused) {
    FrameLoop loop;
    const RoutineHandle a = loop.scheduler.Start(Forever(loop, "a"), &loop);
    const RoutineHandle b = loop.scheduler.Start(Forever(loop, "b"), &loop);
    loop.Frame();
    EXPECT_TRUE(loop.scheduler.Stop(a));
    EXPECT_FALSE(loop.scheduler.Stop(a));
    EXPECT_FALSE(loop.scheduler.IsRunning(a));
    EXPECT_TRUE(loop.scheduler.IsRunning(b));

    // Starting c right after stopping a gives the scheduler the chance to reuse a's place. The old
    // handle must not match the newcomer, or a late Stop(a) would end c.
    const RoutineHandle c = loop.scheduler.Start(Forever(loop, "c"), &loop);
    EXPECT_NE(a, c);
    EXPECT_FALSE(loop.scheduler.IsRunning(a));
    EXPECT_FALSE(loop.scheduler.Stop(a));  // must not stop c
    EXPECT_FALSE(loop.scheduler.Stop(RoutineHandle{}));
    loop.Frame();
    // Routines resume in the order they were started, so c comes after b even if it took over the
    // place of a.
    EXPECT_EQ(loop.story, (Story{"0 setup: a", "0 setup: b", "1 frame: a", "1 frame: b",
                                 "1 idle: c", "2 frame: b", "2 frame: c"}));
    EXPECT_EQ(loop.scheduler.Count(), 2U);
}

TEST(RoutineScheduler, StopAllOwnedByEndsEveryKindOfWaitOfThatOwnerOnly) {
    FrameLoop loop;
    // Owners are told apart by address alone. Both ints hold 0, so comparing values would mix them
    // up.
    const int owner = 0;
    const int other = 0;
    // UntilTrue is left out, which is why the names below jump from w3 to w5.
    const std::vector<Kind> kinds = {Kind::Frame, Kind::Seconds, Kind::Fixed, Kind::EndOfFrame,
                                     Kind::UntilFalse};
    for (const Kind kind : kinds) {
        loop.scheduler.Start(AwaitOnce(loop, "w" + std::to_string(static_cast<int>(kind)), kind),
                             &owner);
    }
    // The loop is passed as a parameter and not captured. The lambda object dies at the end of
    // this statement while its coroutine lives on, so a captured reference would be gone on
    // resuming; parameters are kept in the coroutine frame.
    loop.scheduler.Start(
        [](FrameLoop& loop) -> Routine { co_await AwaitOnce(loop, "nested", Kind::Fixed); }(loop),
        &owner);
    loop.scheduler.Start(Forever(loop, "other"), &other);
    loop.story.clear();

    // Five plain waits and one nested pair make 6, because a routine counts once however many
    // children it is awaiting.
    EXPECT_EQ(loop.scheduler.CountOwnedBy(&owner), 6U);
    EXPECT_EQ(loop.scheduler.StopAllOwnedBy(&owner), 6U);
    EXPECT_EQ(loop.scheduler.StopAllOwnedBy(&owner), 0U);
    EXPECT_EQ(loop.scheduler.CountOwnedBy(&owner), 0U);
    EXPECT_EQ(loop.scheduler.Count(), 1U);
    loop.Frames(2);
    EXPECT_EQ(loop.story, (Story{"0 setup: w0 gone", "0 setup: w1 gone", "0 setup: w2 gone",
                                 "0 setup: w3 gone", "0 setup: w5 gone", "0 setup: nested gone",
                                 "1 frame: other", "2 frame: other"}));
}

// Stop called from inside cannot destroy a body that is still executing. The handle stops counting
// as running at once, but the code goes on to its next co_await and ends there.
Routine StopsItself(FrameLoop& loop) {
    loop.Note("a");
    co_await NextFrame{};
    const RoutineHandle self = loop.scheduler.Current();
    loop.scheduler.Stop(self);
    loop.Note(loop.scheduler.IsRunning(self) ? "still running" : "runs on to its next wait");
    co_await NextFrame{};
    loop.Note("never");
}

TEST(RoutineScheduler, RoutineStoppingItselfEndsAtItsNextWait) {
    FrameLoop loop;
    loop.scheduler.Start(StopsItself(loop), &loop);
    loop.Frames(3);
    EXPECT_EQ(loop.story, (Story{"0 setup: a", "1 frame: runs on to its next wait"}));
    EXPECT_EQ(loop.scheduler.Count(), 0U);
    // Outside any routine there is no current one, so the handle is null.
    EXPECT_TRUE(loop.scheduler.Current().IsNull());
}

Routine StopsItsOwner(FrameLoop& loop, const void* owner) {
    co_await NextFrame{};
    loop.Note("stops its owner's routines");
    loop.scheduler.StopAllOwnedBy(owner);
    co_await NextFrame{};
    loop.Note("never");
}

// The stop falls in the middle of a frame pass. The earlier sibling has already had its turn, the
// caller runs on to its next wait, and the later sibling is skipped although it was due in this
// pass. The routine of the other owner must not lose its turn.
TEST(RoutineScheduler, StoppingOwnSetMidPassSkipsSiblingsNotYetResumed) {
    FrameLoop loop;
    const int owner = 0;
    const int other = 0;
    loop.scheduler.Start(Forever(loop, "earlier sibling"), &owner);
    loop.scheduler.Start(StopsItsOwner(loop, &owner), &owner);
    loop.scheduler.Start(Forever(loop, "later sibling"), &owner);
    loop.scheduler.Start(Forever(loop, "other owner"), &other);
    loop.story.clear();
    loop.Frames(2);
    EXPECT_EQ(loop.story, (Story{"1 frame: earlier sibling", "1 frame: stops its owner's routines",
                                 "1 frame: other owner", "2 frame: other owner"}));
    EXPECT_EQ(loop.scheduler.Count(), 1U);
}

TEST(RoutineScheduler, PredicateMayStopItsOwnRoutine) {
    FrameLoop loop;
    RoutineHandle handle;
    // The handle is still null while the first segment runs, since it is assigned only after Start
    // returns. The routine takes it by reference, so the condition sees the real handle when it is
    // first asked in frame 1.
    handle = loop.scheduler.Start(
        [](FrameLoop& loop, RoutineHandle& self) -> Routine {
            // Stop returns true for a running routine, so the condition is met in the very call
            // that stops it. The stop must win, and "never" must not be written.
            co_await WaitUntil{[&] { return loop.scheduler.Stop(self); }};
            loop.Note("never");
        }(loop, handle),
        &loop);
    loop.Frames(2);
    EXPECT_TRUE(loop.story.empty());
    EXPECT_EQ(loop.scheduler.Count(), 0U);
}

// --- Starting during a frame ------------------------------------------------------------------

Routine Spawner(FrameLoop& loop, Kind spawnIn, Kind spawnedWaits) {
    // Awaiting the given kind first puts the Start call below inside that pass, while the
    // scheduler is busy resuming routines.
    co_await AwaitOnce(loop, "spawner", spawnIn);
    loop.scheduler.Start(AwaitOnce(loop, "spawned", spawnedWaits), &loop);
}

// Frame waits count frames, wherever in the frame they begin; the other waits count passes.
TEST(RoutineScheduler, RoutineStartedMidFrameRunsAtOnceAndWaitsForALaterPass) {
    struct Row {
        const char* name;
        std::optional<Kind> startedAfter;  // none: from the update, between the passes
        Kind spawnedWaits;
        Story expected;
    };
    const std::vector<Row> rows = {
        {"update, next frame",
         std::nullopt,
         Kind::Frame,
         {"1 update: spawned begins", "2 frame: spawned resumes"}},
        {"update, zero seconds",
         std::nullopt,
         Kind::Seconds,
         {"1 update: spawned begins", "2 frame: spawned resumes"}},
        {"update, condition already true",
         std::nullopt,
         Kind::UntilTrue,
         {"1 update: spawned begins", "2 frame: spawned resumes"}},
        {"update, end of this frame",
         std::nullopt,
         Kind::EndOfFrame,
         {"1 update: spawned begins", "1 end: spawned resumes"}},
        {"update, next physics step",
         std::nullopt,
         Kind::Fixed,
         {"1 update: spawned begins", "2 fixed: spawned resumes"}},
        {"frame pass, next frame",
         Kind::Frame,
         Kind::Frame,
         {"1 frame: spawned begins", "2 frame: spawned resumes"}},
        {"frame pass, end of this frame",
         Kind::Frame,
         Kind::EndOfFrame,
         {"1 frame: spawned begins", "1 end: spawned resumes"}},
        {"end pass, end of the next frame",
         Kind::EndOfFrame,
         Kind::EndOfFrame,
         {"1 end: spawned begins", "2 end: spawned resumes"}},
        {"end pass, next frame",
         Kind::EndOfFrame,
         Kind::Frame,
         {"1 end: spawned begins", "2 frame: spawned resumes"}},
        {"physics step, the second step of the frame",
         Kind::Fixed,
         Kind::Fixed,
         {"1 fixed: spawned begins", "1 fixed: spawned resumes"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FrameLoop loop;
        // A row without a pass starts its routine straight from the update of frame 1; the others
        // go through Spawner.
        if (row.startedAfter) {
            loop.scheduler.Start(Spawner(loop, *row.startedAfter, row.spawnedWaits), &loop);
        } else {
            loop.onUpdate = [&loop, &row] {
                if (loop.frame == 1) {
                    loop.scheduler.Start(AwaitOnce(loop, "spawned", row.spawnedWaits), &loop);
                }
            };
        }
        // Two physics steps per frame let a routine started in the first step resume in the
        // second.
        loop.Frame(2);
        loop.Frame(2);
        Story spawned;
        // Keeps what the started routine wrote and drops its "gone" line. Lines of the spawner do
        // not match, because "spawner" does not contain "spawned".
        std::copy_if(loop.story.begin(), loop.story.end(), std::back_inserter(spawned),
                     [](const std::string& line) {
                         return line.find("spawned") != std::string::npos &&
                                line.find("gone") == std::string::npos;
                     });
        EXPECT_EQ(spawned, row.expected);
        EXPECT_EQ(loop.scheduler.Count(), 0U);
    }
}

// --- Exceptions -------------------------------------------------------------------------------

Routine ThrowsAtOnce(FrameLoop& /*loop*/) {
    // The unreachable co_return below makes this a coroutine. Without it the exception would leave
    // the plain call, before Start is even entered.
    throw std::runtime_error("boom");
    co_return;
}

// Throws in frame 2, one wait here and one in the child, and the exception has to pass through
// this uncaught parent before it is reported.
Routine ThrowsInNested(FrameLoop& loop) {
    co_await NextFrame{};
    co_await Throws(loop);
    loop.Note("never");
}

// The condition is called by the scheduler and not by the routine's own code, yet the error must
// still be charged to this routine. The explicit bool is needed because a body that only throws
// would otherwise return void.
Routine PredicateThrows(FrameLoop& loop) {
    co_await WaitUntil{[]() -> bool { throw std::runtime_error("boom"); }};
    loop.Note("never");
}

// The failing routine is started between two healthy ones, so damage to the pass would show on
// either side. Three frames go one past the latest throw, and the neighbour must still write its
// line in the last of them. The error must arrive exactly once and with the failing routine's
// owner.
TEST(RoutineScheduler, EscapingExceptionEndsThatRoutineOnlyAndIsReported) {
    struct Row {
        const char* name;
        Routine (*body)(FrameLoop&);
    };
    const std::vector<Row> rows = {
        {"in the first segment", ThrowsAtOnce},
        {"after a wait", Throws},
        {"in a nested routine, not caught", ThrowsInNested},
        {"in a wait predicate", PredicateThrows},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FrameLoop loop;
        const int owner = 0;
        loop.scheduler.Start(Forever(loop, "before"), &loop);
        const RoutineHandle failing = loop.scheduler.Start(row.body(loop), &owner);
        loop.scheduler.Start(Forever(loop, "after"), &loop);
        loop.Frames(3);
        EXPECT_EQ(loop.errors, (Story{"boom"}));
        EXPECT_EQ(loop.errorOwner, &owner);
        EXPECT_FALSE(loop.scheduler.IsRunning(failing));
        EXPECT_EQ(loop.scheduler.Count(), 2U);
        EXPECT_EQ(std::count(loop.story.begin(), loop.story.end(), "3 frame: after"), 1);
        EXPECT_EQ(std::count(loop.story.begin(), loop.story.end(), "0 setup: never") +
                      std::count(loop.story.begin(), loop.story.end(), "2 frame: never"),
                  0);
    }
}

TEST(RoutineScheduler, DefaultErrorHandlerWritesToStandardError) {
    FrameLoop loop;
    RoutineScheduler scheduler{[] { return 0.0; }};
    // Capturing has to begin before Start, since this routine throws in its first segment and the
    // report is written during that call.
    testing::internal::CaptureStderr();
    scheduler.Start(ThrowsAtOnce(loop), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("boom"), std::string::npos);
}

// --- Depth and teardown -----------------------------------------------------------------------

// Where the C++ stack is right now: the frame of a real (non-coroutine) call. The frame
// address, unlike the address of a local, is not moved by the address sanitizer.
[[gnu::noinline]] std::uintptr_t StackPosition() {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// Range of stack positions seen so far. The extremes start reversed, so the first Take sets both;
// Bytes means something only after that.
struct StackSpan {
    std::uintptr_t lowest = UINTPTR_MAX;
    std::uintptr_t highest = 0;
    void Take() {
        lowest = std::min(lowest, StackPosition());
        highest = std::max(highest, StackPosition());
    }
    [[nodiscard]] std::uintptr_t Bytes() const { return highest - lowest; }
};

// Takes a sample on the way down and another after its child has finished, so both starting and
// returning through the levels are measured.
Routine Chain(int depth, int& reached, StackSpan& stack) {
    ++reached;
    stack.Take();
    if (depth > 0) {
        co_await Chain(depth - 1, reached, stack);
    }
    stack.Take();
}

// Only the innermost level waits. The counter rises as levels finish, so it stays 0 until that
// wait ends and then reaches depth + 1.
Routine ChainThenWait(FrameLoop& loop, int depth, int& unwound) {
    if (depth > 0) {
        co_await ChainThenWait(loop, depth - 1, unwound);
    } else {
        co_await NextFrame{};
    }
    ++unwound;
}

// Puts the children one after another instead of inside each other. A parent resumed from within
// each finishing child would pile up stack here too, although the nesting is only one deep.
Routine ManyInstantChildren(FrameLoop& loop, int count, int& finished) {
    for (int i = 0; i < count; ++i) {
        co_await [](int& finished) -> Routine {
            ++finished;
            co_return;
        }(finished);
    }
    co_await NextFrame{};
    loop.Note("after all children");
}

// The nesting is resumed from the scheduler's loop, not by each parent, so none of these grows
// the C++ stack with the depth (at -O0 and under the address sanitizer too).
TEST(RoutineScheduler, TenThousandNestedRoutinesUseNoStackDepth) {
    constexpr int depth = 10'000;
    FrameLoop loop;

    int reached = 0;
    StackSpan stack;
    const RoutineHandle chain = loop.scheduler.Start(Chain(depth, reached, stack), &loop);
    // Levels run from depth down to 0, which makes 10'001 routines, all finished inside the Start
    // call.
    EXPECT_EQ(reached, depth + 1);
    EXPECT_FALSE(loop.scheduler.IsRunning(chain));
    // Every level runs at about the same C++ stack depth. A resume nested in its parent's
    // would take at least a return address and a saved frame per level: 160 KB for these.
    EXPECT_LT(stack.Bytes(), 16U * 1024U);

    int finished = 0;
    loop.scheduler.Start(ManyInstantChildren(loop, depth, finished), &loop);
    EXPECT_EQ(finished, depth);

    int unwound = 0;
    loop.scheduler.Start(ChainThenWait(loop, depth, unwound), &loop);
    EXPECT_EQ(unwound, 0);
    // One frame resumes the innermost routine, and all the levels above it finish in that same
    // pass.
    loop.Frame();
    EXPECT_EQ(unwound, depth + 1);
    EXPECT_EQ(loop.story, (Story{"1 frame: after all children"}));

    int stoppedUnwound = 0;
    const RoutineHandle waiting =
        loop.scheduler.Start(ChainThenWait(loop, depth, stoppedUnwound), &loop);
    EXPECT_TRUE(loop.scheduler.Stop(waiting));
    loop.Frame();
    // Stopping destroys the nested frames without running the lines after their awaits, so no
    // level counts itself.
    EXPECT_EQ(stoppedUnwound, 0);
    EXPECT_EQ(loop.scheduler.Count(), 0U);
}

// Records its destruction straight into a story, because the teardown test runs without a
// FrameLoop. The story must outlive the scheduler, since the guard writes to it during teardown.
Routine WaitsForever(Story& gone, std::string name) {
    struct NotesWhenGone {
        Story& gone;
        std::string name;
        NotesWhenGone(Story& gone, std::string name) : gone(gone), name(std::move(name)) {}
        NotesWhenGone(const NotesWhenGone&) = delete;
        NotesWhenGone(NotesWhenGone&&) = delete;
        NotesWhenGone& operator=(const NotesWhenGone&) = delete;
        NotesWhenGone& operator=(NotesWhenGone&&) = delete;
        ~NotesWhenGone() { gone.push_back(name); }
    };
    const NotesWhenGone guard{gone, std::move(name)};
    // The condition stays false, so this routine cannot finish and its guard can only be reached
    // by destroying the frame.
    co_await WaitUntil{[] { return false; }};
}

Routine NestsForever(Story& gone) {
    co_await WaitsForever(gone, "child");
}

TEST(RoutineScheduler, DestroyingSchedulerDestroysWaitingFramesUnrun) {
    Story gone;
    // Held by pointer so that the test can destroy the scheduler at a chosen point and then look
    // at the story.
    auto scheduler = std::make_unique<RoutineScheduler>([] { return 0.0; });
    scheduler->Start(NestsForever(gone), nullptr);
    scheduler->Start(WaitsForever(gone, "other"), nullptr);
    scheduler.reset();
    // The nested child is destroyed along with the parent that awaits it, and the routine started
    // first goes first. The awaiting parent has no guard, so it leaves no line.
    EXPECT_EQ(gone, (Story{"child", "other"}));
}

}  // namespace
}  // namespace engine
