// Routines run by components: the first segment runs in the start call, and a routine ends
// silently with the component that owns it (disabled, deactivated or destroyed).

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineScheduler.h"
#include "engine/core/routine/RoutineWaits.h"
#include "engine/core/testing/EngineFixture.h"
#include "tests/engine/core/Story.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

// Has no behaviour of its own; it exists to own routines and to be disabled or destroyed.
struct Owner : Component {};

// The wait of half a second sets the times used below: a test either stays short of it or steps
// past it.
Routine Nested(Story& story) {
    story.Add("nested begins");
    co_await WaitSeconds{0.5};
    story.Add("nested ends");
}

// The name is taken by value, so the coroutine keeps its own copy across waits; a reference to the
// caller's temporary would dangle after the first one. The story is held by reference and must
// outlive the routine.
Routine Tale(Story& story, std::string name) {
    story.Add(name + " first");
    co_await NextFrame{};
    story.Add(name + " second");
    co_await Nested(story);
    story.Add(name + " after nested");
}

class RoutineIntegrationTest : public EngineFixture {
protected:
    RoutineIntegrationTest()
        : owner(GameObject::Create("owner").AddComponent<Owner>()),
          other(GameObject::Create("other").AddComponent<Owner>()) {}

    // Counts the routines of the whole engine, not of one owner, so a zero shows that nothing was
    // left behind.
    std::size_t Running() const { return Engine::Current().Routines().Count(); }

    Story story;
    Owner& owner;
    Owner& other;
};

TEST_F(RoutineIntegrationTest, FirstSegmentRunsInsideTheStartCall) {
    const RoutineHandle handle = owner.StartRoutine(Tale(story, "tale"));
    EXPECT_EQ(story.Take(), Lines{"tale first"});
    Step();
    EXPECT_EQ(story.Take(), (Lines{"tale second", "nested begins"}));
    // 0.45 s stays short of the 0.5 s wait and the next 0.1 s passes it. The margins on both sides
    // keep the result independent of the exact frame in which the wait ends.
    StepSeconds(0.45);
    EXPECT_EQ(story.Take(), Lines{});
    StepSeconds(0.1);
    EXPECT_EQ(story.Take(), (Lines{"nested ends", "tale after nested"}));
    EXPECT_FALSE(GetEngine().Routines().IsRunning(handle));
}

TEST_F(RoutineIntegrationTest, OwnerLeavingMidWaitEndsItsRoutinesSilently) {
    struct Row {
        const char* name;
        std::function<void(Owner&)> leave;
    };
    const std::vector<Row> rows = {
        {"component disabled", [](Owner& o) { o.SetEnabled(false); }},
        {"object deactivated", [](Owner& o) { o.GetGameObject().SetActive(false); }},
        {"component destroyed", [](Owner& o) { Destroy(o); }},
        {"object destroyed", [](Owner& o) { Destroy(o.GetGameObject()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own object, because the one before was disabled or destroyed.
        auto& subject = GameObject::Create(row.name).AddComponent<Owner>();
        subject.StartRoutine(Tale(story, "tale"));
        Step();  // now inside the nested routine's wait
        story.Take();
        row.leave(subject);
        // Gives the deferred Destroy rows a frame in which to take effect before the count is
        // checked.
        Step();
        EXPECT_EQ(Running(), 0U);
        // Goes well past the 0.5 s wait, when a surviving routine would have added its lines.
        StepSeconds(1.0);
        EXPECT_EQ(story.Take(), Lines{});
    }
}

TEST_F(RoutineIntegrationTest, ReEnablingTheOwnerDoesNotResumeAStoppedRoutine) {
    owner.StartRoutine(Tale(story, "tale"));
    // Off and on again with no frame between: the routine must end at the disabling itself, not at
    // a later check that would find the owner enabled.
    owner.SetEnabled(false);
    owner.SetEnabled(true);
    StepSeconds(1.0);
    EXPECT_EQ(story.Take(), Lines{"tale first"});
}

TEST_F(RoutineIntegrationTest, RoutineStartedOnAnotherComponentBelongsToIt) {
    // `owner`'s code starts a routine on `other`: it lives and dies with `other`.
    other.StartRoutine(Tale(story, "tale"));
    owner.SetEnabled(false);
    Step();
    EXPECT_EQ(story.Take(), (Lines{"tale first", "tale second", "nested begins"}));
    // The count is 1 although Tale is waiting inside Nested: an awaited routine is part of the one
    // that awaits it.
    EXPECT_EQ(GetEngine().Routines().CountOwnedBy(&other), 1U);
    DestroyImmediate(other);
    EXPECT_EQ(Running(), 0U);
    StepSeconds(1.0);
    EXPECT_EQ(story.Take(), Lines{});
}

TEST_F(RoutineIntegrationTest, InactiveComponentCannotStartARoutine) {
    owner.SetEnabled(false);
    const RoutineHandle handle = owner.StartRoutine(Tale(story, "tale"));
    // The refusal shows in three ways: a null handle, a warning, and a body that never begins, so
    // that even "tale first" is missing.
    EXPECT_TRUE(handle.IsNull());
    EXPECT_EQ(story.Take(), Lines{});
    EXPECT_EQ(WarningCount(), 1U);
}

TEST_F(RoutineIntegrationTest, StopOneOrAllRoutinesOfAComponent) {
    const RoutineHandle first = owner.StartRoutine(Tale(story, "first"));
    owner.StartRoutine(Tale(story, "second"));
    other.StartRoutine(Tale(story, "other"));
    story.Take();
    // Ends only the routine of this handle; "second", with the same owner, carries on in the next
    // frame.
    owner.StopRoutine(first);
    Step();
    EXPECT_EQ(story.Take(),
              (Lines{"second second", "nested begins", "other second", "nested begins"}));
    owner.StopAllRoutines();
    StepSeconds(0.55);
    // Only the routine on other is left to finish: StopAllRoutines reached no further than owner,
    // even though second's nested wait was already running.
    EXPECT_EQ(story.Take(), (Lines{"nested ends", "other after nested"}));
}

// Disabling the owner cannot cut off code that is running, so the line after it is still added;
// the routine ends where it next gives up control.
Routine DisablesItsOwner(Story& story, Owner& self) {
    story.Add("before");
    self.SetEnabled(false);
    story.Add("runs on to its next wait");
    co_await NextFrame{};
    story.Add("never");
}

TEST_F(RoutineIntegrationTest, RoutineThatDisablesItsOwnerEndsAtItsNextWait) {
    owner.StartRoutine(DisablesItsOwner(story, owner));
    // The second frame would be enough to bring "never" if the routine had survived its wait.
    Step(2);
    EXPECT_EQ(story.Take(), (Lines{"before", "runs on to its next wait"}));
    EXPECT_EQ(Running(), 0U);
}

Routine ReadsThePhysicsClock(Story& story) {
    co_await NextFixedUpdate{};
    // Read during the physics step, Time() gives the time of that step rather than of the frame.
    story.Add("step at " + std::to_string(Engine::Current().Time().Time()));
}

TEST_F(RoutineIntegrationTest, PhysicsStepWaitersSeeThePhysicsClock) {
    owner.StartRoutine(ReadsThePhysicsClock(story));
    Step(2);  // the first step, at 0.02 s, comes in frame 2 (game time 0.0333 s)
    // Both sides go through std::to_string, whose six decimals hide a tiny rounding difference in
    // the clock.
    EXPECT_EQ(story.Take(), Lines{"step at " + std::to_string(0.02)});
}

Routine LoadsAndWaits(Story& story) {
    SceneManager& scenes = Engine::Current().Scenes();
    co_await scenes.UnloadUnusedAssets();
    story.Add("assets released");
    // Kept in a local, so the operation stays alive in the coroutine while it waits.
    const AsyncOperation load = scenes.LoadSceneAsync("level", LoadMode::Additive);
    co_await load.Wait();
    story.Add("loaded in frame " + std::to_string(Engine::Current().Time().FrameCount()));
}

TEST_F(RoutineIntegrationTest, RoutinesCanAwaitSceneOperations) {
    // Accepts any name and builds nothing, which is enough for the load to succeed.
    GetEngine().Scenes().SetSceneBuilder([](Scene&, std::string_view) { return true; });
    Step();
    owner.StartRoutine(LoadsAndWaits(story));
    EXPECT_EQ(story.Take(), Lines{"assets released"});  // releasing assets is done at once
    Step();                                             // frame 2: the load finishes at its end
    EXPECT_EQ(story.Take(), Lines{});
    // In frame 2 the routine had its turn before the load was finished, so it resumes one frame
    // later.
    Step();  // frame 3: the routine sees it done
    EXPECT_EQ(story.Take(), Lines{"loaded in frame 3"});
}

}  // namespace
}  // namespace engine::testing
