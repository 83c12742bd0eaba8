// The component lifecycle as stories: what a component is told, in which order, as objects are
// built, activated, deactivated and changed from inside their own callbacks.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Component.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "tests/engine/core/Story.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

// Recorders and hooks of a test write into the one story, so its lines show the order across
// objects as well as within one.
class LifecycleTest : public EngineFixture {
protected:
    // The checks rely on Take handing over the lines gathered so far and leaving the story empty,
    // so each expectation covers just what happened since the last Take.
    Story story;
};

TEST_F(LifecycleTest, NewComponentAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject& object = GameObject::Create("A");
    object.AddComponent<Recorder>(story, "A");
    // Awake and Enable come from inside AddComponent, before a frame has run; Start has to wait
    // for the next Step.
    EXPECT_EQ(story.Take(), (Lines{"Awake A", "Enable A"}));

    Step();  // 1/60 s: the first 0.02 s physics step is not due yet
    EXPECT_EQ(story.Take(), (Lines{"Start A", "Update A", "LateUpdate A"}));

    Step();  // 2/60 s: one physics step
    EXPECT_EQ(story.Take(), (Lines{"FixedUpdate A", "Update A", "LateUpdate A"}));
}

// Objects and components are made in opposite orders: "first" exists before "second", but B is
// added before A. The expected lines follow the components, so object creation order does not
// decide.
TEST_F(LifecycleTest, ComponentsOfOneFrameAreCalledInTheOrderTheyStarted) {
    GameObject& first = GameObject::Create("first");
    GameObject& second = GameObject::Create("second");
    second.AddComponent<Recorder>(story, "B");
    first.AddComponent<Recorder>(story, "A");
    // Drops the Awake and Enable lines, which are not the subject here.
    story.Take();

    Step();
    EXPECT_EQ(story.Take(), (Lines{"Start B", "Start A", "Update B", "Update A", "LateUpdate B",
                                   "LateUpdate A"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsInTheNextFrame) {
    GameObject& object = GameObject::Create("A");
    auto& a = object.AddComponent<Recorder>(story, "A");
    // Gets Start A out of the way, so that the next frame shows a running component adding a new
    // one.
    Step();
    story.Take();

    a.OnUpdateDo = [this](Recorder& self) {
        // Makes the hook act once; otherwise each later Update of A would add one more B.
        self.OnUpdateDo = nullptr;
        self.GetGameObject().AddComponent<Recorder>(story, "B");
    };
    Step();
    // B is awakened and enabled in the middle of A's Update, yet gets neither Start nor LateUpdate
    // in this frame, although LateUpdate comes after it was added.
    EXPECT_EQ(story.Take(),
              (Lines{"FixedUpdate A", "Update A", "Awake B", "Enable B", "LateUpdate A"}));

    Step();
    // Start B comes ahead of the physics step, so B has started before its first FixedUpdate.
    // Frame 3 ends at 0.05 s, which makes the step at 0.04 s due.
    EXPECT_EQ(story.Take(), (Lines{"Start B", "FixedUpdate A", "FixedUpdate B", "Update A",
                                   "Update B", "LateUpdate A", "LateUpdate B"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndActivatingResumesIt) {
    GameObject& parent = GameObject::Create("P");
    GameObject& child = GameObject::Create("C", parent.GetTransform());
    parent.AddComponent<Recorder>(story, "P");
    child.AddComponent<Recorder>(story, "C");
    Step();
    story.Take();

    parent.SetActive(false);
    EXPECT_EQ(story.Take(), (Lines{"Disable P", "Disable C"}));
    // Only the parent's own flag changed. The child keeps its own flag and is inactive through its
    // parent, which is why activating the parent alone brings it back.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The physics step at 0.02 s falls into this frame (0.0333 s), but no component of the
    // inactive subtree hears of it.
    Step();
    EXPECT_EQ(story.Take(), Lines{});

    parent.SetActive(true);
    EXPECT_EQ(story.Take(), (Lines{"Enable P", "Enable C"}));
    Step();
    // There is no second Start: a component starts once, and reactivation only sends Enable. The
    // one FixedUpdate each is the step at 0.04 s, reached in frame 3 at 0.05 s; the step missed
    // while inactive is not made up for.
    EXPECT_EQ(story.Take(), (Lines{"FixedUpdate P", "FixedUpdate C", "Update P", "Update C",
                                   "LateUpdate P", "LateUpdate C"}));
}

TEST_F(LifecycleTest, InactiveOrDisabledComponentsWaitForTheirFirstActivation) {
    GameObject& hidden = GameObject::Create("hidden");
    // Deactivated before the component is added, so H is not even awakened: its Awake and Enable
    // are held back until the object becomes active.
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>(story, "H");
    GameObject& shown = GameObject::Create("shown");
    auto& off = shown.AddComponent<Recorder>(story, "D");
    // D sits on an active object and was awakened by AddComponent, so disabling it now costs it
    // Start but not Awake. The two components thus wait at different stages.
    off.SetEnabled(false);
    EXPECT_EQ(story.Take(), (Lines{"Awake D", "Enable D", "Disable D"}));

    Step();  // D was disabled before its start-up: no Start, no Update
    EXPECT_EQ(story.Take(), Lines{});

    hidden.SetActive(true);
    off.SetEnabled(true);
    // H gets the Awake it still lacked, while D only gets Enable, because its Awake has already
    // run.
    EXPECT_EQ(story.Take(), (Lines{"Awake H", "Enable H", "Enable D"}));
    Step();
    EXPECT_EQ(story.Take(), (Lines{"Start H", "Start D", "FixedUpdate H", "FixedUpdate D",
                                   "Update H", "Update D", "LateUpdate H", "LateUpdate D"}));
}

TEST_F(LifecycleTest, ActivationBatchAwakensTheWholeTreeInPreOrderWhenItCloses) {
    {
        // While this object lives, activation is held back; the end of the enclosing block closes
        // the batch. The trees and hooks below must therefore be set up inside that block.
        const ActivationBatch batch;
        GameObject& root = GameObject::Create("root");
        GameObject& left = GameObject::Create("left", root.GetTransform());
        GameObject& leftChild = GameObject::Create("leftChild", left.GetTransform());
        GameObject& right = GameObject::Create("right", root.GetTransform());
        // Added in an order unlike the tree's, to show the batch sorts them.
        right.AddComponent<Recorder>(story, "right");
        leftChild.AddComponent<Recorder>(story, "leftChild");
        // The reference is kept so that the Awake hook can be set after AddComponent. That works
        // only because the batch delays Awake; outside a batch it would already have run.
        auto& rootRecorder = root.AddComponent<Recorder>(story, "root");
        left.AddComponent<Recorder>(story, "left");
        // Awake sees the whole tree.
        rootRecorder.OnAwakeDo = [this](Recorder& self) {
            // The count is of direct children: left and right give 2, and leftChild, a grandchild,
            // is not included.
            story.Add("root sees " + std::to_string(self.GetTransform().ChildCount()) +
                      " children");
        };
        EXPECT_EQ(story.Take(), Lines{});
    }
    // Parents come before their children and left's subtree before right. Each component gets
    // Awake and Enable together before the next one is awakened, so Enable root precedes Awake
    // left.
    EXPECT_EQ(story.Take(), (Lines{"Awake root", "root sees 2 children", "Enable root",
                                   "Awake left", "Enable left", "Awake leftChild",
                                   "Enable leftChild", "Awake right", "Enable right"}));
}

TEST_F(LifecycleTest, CallbackThatDeactivatesTheObjectStopsTheRestOfTheActivation) {
    GameObject& object = GameObject::Create("obj");
    // Keeps A and B unawakened until the hook is in place, so that a single SetActive call wakes
    // both in turn.
    object.SetActive(false);
    auto& a = object.AddComponent<Recorder>(story, "A");
    object.AddComponent<Recorder>(story, "B");
    // Runs inside the outer SetActive(true) call, between A's turn and B's. The nested call sends
    // Disable A at once, before the outer call goes on to B.
    a.OnEnableDo = [](Recorder& self) { self.GetGameObject().SetActive(false); };

    object.SetActive(true);
    // B is re-checked before its turn and is not woken on an object that went inactive again.
    EXPECT_EQ(story.Take(), (Lines{"Awake A", "Enable A", "Disable A"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsSafeInBothForms) {
    GameObject& object = GameObject::Create("obj");
    auto& a = object.AddComponent<Recorder>(story, "A");
    // B and C are held by reference for the hooks below. B may not be used after the frame that
    // destroys it, nor C after DestroyImmediate.
    auto& b = object.AddComponent<Recorder>(story, "B");
    auto& c = object.AddComponent<Recorder>(story, "C");
    Step();
    story.Take();

    // Deferred: B still takes part in this frame, and goes at its end.
    a.OnUpdateDo = [&b](Recorder& self) {
        // The hook must not run again, since b no longer exists in the next frame.
        self.OnUpdateDo = nullptr;
        Destroy(b);
    };
    Step();
    EXPECT_EQ(story.Take(), (Lines{"FixedUpdate A", "FixedUpdate B", "FixedUpdate C", "Update A",
                                   "Update B", "Update C", "LateUpdate A", "LateUpdate B",
                                   "LateUpdate C", "Disable B", "Destroy B"}));

    // Immediate, of the next component in the list and of the caller itself.
    a.OnUpdateDo = [&c](Recorder& self) {
        // C comes after A in the list being walked, so the walk must skip an entry that vanished
        // before its turn. Destroying the caller next removes the entry the walk is standing on.
        DestroyImmediate(c);
        DestroyImmediate(self);
    };
    Step();
    // C had its FixedUpdate earlier in the frame but gets no Update. There is no LateUpdate line,
    // as both components were gone by then.
    EXPECT_EQ(story.Take(), (Lines{"FixedUpdate A", "FixedUpdate C", "Update A", "Disable C",
                                   "Destroy C", "Disable A", "Destroy A"}));
    EXPECT_EQ(object.ComponentCount(), 1U);  // the Transform
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveAndEnabledComponentsThenTheEvents) {
    GameObject& first = GameObject::Create("first");
    first.AddComponent<Recorder>(story, "A");
    // Added to an active object, so it is awakened and enabled first and then disabled. It must
    // stay out of the pause and quit lines.
    first.AddComponent<Recorder>(story, "off").SetEnabled(false);
    GameObject& hidden = GameObject::Create("hidden");
    hidden.AddComponent<Recorder>(story, "hidden");
    // Covers the other way to be left out: the component is enabled, but its object is inactive.
    hidden.SetActive(false);
    GameObject::Create("child", first.GetTransform()).AddComponent<Recorder>(story, "B");
    const Connection paused = GetEngine().PauseChanged().Subscribe([this](bool value) {
        story.Add(std::string("PauseChanged ") + (value ? "true" : "false"));
    });
    const Connection quitting = GetEngine().Quitting().Subscribe([this] { story.Add("Quitting"); });
    story.Take();

    // Each notification reaches the components, parent object before child, and only then the
    // engine's event, so a subscriber can count on the components having been told.
    GetEngine().NotifyPause(true);
    GetEngine().NotifyPause(false);
    GetEngine().NotifyQuit();
    EXPECT_EQ(story.Take(),
              (Lines{"Pause A true", "Pause B true", "PauseChanged true", "Pause A false",
                     "Pause B false", "PauseChanged false", "Quit A", "Quit B", "Quitting"}));
}

// Start is not a per-frame hook, so overriding it alone must leave the set empty.
struct NoFrameWork : Component {
    void Start() override {}
};
// The override is protected here and private in the next type: finding hooks must not depend on
// the access a component gives them.
struct OnlyLate : Component {
protected:
    void LateUpdate() override {}
};
struct PrivateUpdate : Component {
private:
    void Update() override {}
};
// Declares nothing itself; the hook comes from a class between it and Component and must still be
// found.
struct InheritsOnlyLate : OnlyLate {};

TEST(FrameHooks, OnlyOverriddenPerFrameHooksAreVisited) {
    // The hook sets are known at compile time, so a wrong one stops the build instead of failing
    // the test run.
    static_assert(FrameHooksOf<NoFrameWork>() == FrameHook::None);
    static_assert(FrameHooksOf<OnlyLate>() == FrameHook::LateUpdate);
    static_assert(FrameHooksOf<PrivateUpdate>() == FrameHook::Update);
    static_assert(FrameHooksOf<InheritsOnlyLate>() == FrameHook::LateUpdate);
    static_assert(FrameHooksOf<Recorder>() == FrameHook::All);
    EXPECT_EQ(MakeComponent<OnlyLate>()->Hooks(), FrameHook::LateUpdate);
    // Made without MakeComponent, a component is visited for every hook: slower, never wrong.
    EXPECT_EQ(std::make_unique<OnlyLate>()->Hooks(), FrameHook::All);
}

TEST_F(LifecycleTest, AnObjectsTransformIsVisitedForNoFrameAndHearsNoContact) {
    GameObject& object = GameObject::Create("obj");
    EXPECT_EQ(object.GetTransform().Hooks(), FrameHook::None);
    EXPECT_EQ(object.GetTransform().ContactHooks(), ContactHook::None);
    EXPECT_EQ(object.ComponentContactHooks(), ContactHook::None);
    // The object's union of its components' contact hooks grows as they come and stays when
    // they go, so it never says "nobody listens" wrongly.
    struct TriggerListener : Component {
        // A single overridden trigger callback is enough to bring in the whole Trigger2D group.
        void OnTriggerEnter2D(physics2d::Collider2D& /*other*/) override {}
    };
    Component& listener = object.AddComponent<TriggerListener>();
    EXPECT_EQ(object.ComponentContactHooks(), ContactHook::Trigger2D);
    DestroyImmediate(listener);
    EXPECT_EQ(object.ComponentContactHooks(), ContactHook::Trigger2D);
}

TEST_F(LifecycleTest, ComponentMadeByAFactoryIsAddedWithItsHooks) {
    GameObject& object = GameObject::Create("obj");
    std::unique_ptr<Component> made = MakeComponent<QuietRecorder>(story, "Q");
    // Ownership moves into the object, and only the base type is visible at this call. The hooks
    // found by MakeComponent must therefore travel with the component.
    Component& added = object.AddComponent(std::move(made));
    EXPECT_EQ(added.Hooks(), FrameHook::None);
    EXPECT_EQ(&added.GetGameObject(), &object);
    // Two frames would bring Update lines from a component visited for them; with no hooks, only
    // Start is added.
    Step(2);
    EXPECT_EQ(story.Take(), (Lines{"Awake Q", "Enable Q", "Start Q"}));
}

TEST_F(LifecycleTest, GetOrAddComponentAddsOnlyOnce) {
    GameObject& object = GameObject::Create("obj");
    auto& first = object.GetOrAddComponent<NoFrameWork>();
    auto& second = object.GetOrAddComponent<NoFrameWork>();
    EXPECT_EQ(&first, &second);
    // The Transform, which each object has from the start at index 0, and one NoFrameWork.
    EXPECT_EQ(object.ComponentCount(), 2U);
    EXPECT_EQ(&object.GetComponentAt(0), &object.GetTransform());
}

}  // namespace
}  // namespace engine::testing
