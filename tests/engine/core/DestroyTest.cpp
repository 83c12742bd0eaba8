// Destruction: deferred to the end of the frame, delayed by game time, of single components and
// of whole trees; handles that read as empty afterwards; the first-instance helper.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "tests/engine/core/Story.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

// The recorders of a test write their callbacks into one shared story, so its lines show the order
// across objects. Take hands over the lines told so far and starts afresh, which is why tests call
// it once to drop the set-up lines before the part they check.
class DestroyTest : public EngineFixture {
protected:
    Story story;
};

TEST_F(DestroyTest, DeferredDestroyKeepsTheTreeUntilTheEndOfTheFrame) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", parent.GetTransform());
    auto& recorder = child.AddComponent<Recorder>(story, "C");
    const Ref<GameObject> parentRef(parent);
    const Ref<GameObject> childRef(child);
    const Ref<Recorder> recorderRef(recorder);
    // Gets the start-up callbacks out of the way, so that the next frame tells just the regular
    // ones.
    Step();
    story.Take();

    // The child asks for the destruction of its own parent, and thus of itself, in the middle of
    // its Update. Deleting at once would pull the running component away from under the call.
    recorder.OnUpdateDo = [&parent](Recorder&) { Destroy(parent); };
    Step();
    // Still there for the rest of the frame: LateUpdate ran, then the destroy callbacks.
    EXPECT_EQ(story.Take(),
              (Lines{"FixedUpdate C", "Update C", "LateUpdate C", "Disable C", "Destroy C"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(recorderRef.Get(), nullptr);
    // Inactive objects are included, so an object that was merely switched off would still be
    // found and fail this.
    EXPECT_EQ(FindByName("child", IncludeInactive::Yes), nullptr);
}

TEST_F(DestroyTest, ScheduledObjectIsStillFoundAndUsableBeforeTheEndOfTheFrame) {
    GameObject& object = GameObject::Create("doomed");
    const Ref<GameObject> ref(object);
    Destroy(object);
    EXPECT_TRUE(object.IsDestroyScheduled());
    EXPECT_TRUE(ref);
    EXPECT_EQ(FindByName("doomed"), &object);
    // The new name is found at once, so a pending destroy does not freeze the object or its
    // lookup.
    object.SetName("renamed");  // fully usable
    EXPECT_EQ(FindByName("renamed"), &object);
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, DelayedDestroyWaitsForGameTime) {
    GameObject& object = GameObject::Create("delayed");
    const Ref<GameObject> ref(object);
    Destroy(object, 0.5F);
    Step(29);  // 29/60 s
    EXPECT_TRUE(ref);
    Step();  // 30/60 s = 0.5 s of game time
    EXPECT_FALSE(ref);

    GameObject& frozen = GameObject::Create("frozen");
    const Ref<GameObject> frozenRef(frozen);
    // At 1/60 s per frame this is six frames, so the full second stepped below would be more than
    // enough if the delay ran on unscaled time.
    Destroy(frozen, 0.1F);
    GetEngine().Time().SetTimeScale(0.0);
    StepSeconds(1.0);
    EXPECT_TRUE(frozenRef);  // game time is halted
    GetEngine().Time().SetTimeScale(1.0);
    StepSeconds(0.1);
    EXPECT_FALSE(frozenRef);
}

TEST_F(DestroyTest, DestroyingAComponentRemovesJustIt) {
    GameObject& object = GameObject::Create("obj");
    auto& a = object.AddComponent<QuietRecorder>(story, "A");
    object.AddComponent<QuietRecorder>(story, "B");
    const Ref<QuietRecorder> aRef(a);
    story.Take();

    Destroy(a);
    // The Transform, A and B: the request alone removes nothing.
    EXPECT_EQ(object.ComponentCount(), 3U);
    Step();
    // A still gets its Start, because the removal waits for the end of the frame in which both
    // components start.
    EXPECT_EQ(story.Take(), (Lines{"Start A", "Start B", "Disable A", "Destroy A"}));
    EXPECT_FALSE(aRef);
    ASSERT_EQ(object.ComponentCount(), 2U);
    EXPECT_NE(object.GetComponent<QuietRecorder>(), nullptr);
}

// A game object keeps its Transform for life. Both the deferred and the immediate form refuse it,
// each logging one error, and the count of one is the Transform itself.
TEST_F(DestroyTest, TransformCannotBeDestroyedOnItsOwn) {
    GameObject& object = GameObject::Create("obj");
    Destroy(object.GetTransform());
    DestroyImmediate(object.GetTransform());
    Step();
    EXPECT_EQ(ErrorCount(), 2U);
    EXPECT_EQ(object.ComponentCount(), 1U);
}

TEST_F(DestroyTest, ImmediateDestroyDisablesTheWholeTreeBeforeDestroyingIt) {
    GameObject& root = GameObject::Create("root");
    GameObject& left = GameObject::Create("left", root.GetTransform());
    GameObject& leftChild = GameObject::Create("leftChild", left.GetTransform());
    GameObject& right = GameObject::Create("right", root.GetTransform());
    // The labels follow the tree from the top: a parent comes before its children, and the whole
    // left branch before the right one.
    for (auto [object, label] : {std::pair{&root, "R"}, std::pair{&left, "L"},
                                 std::pair{&leftChild, "LC"}, std::pair{&right, "RT"}}) {
        object->AddComponent<QuietRecorder>(story, label);
    }
    // A component that never woke (its object is inactive) gets neither callback.
    GameObject& sleeping = GameObject::Create("sleeping", right.GetTransform());
    // Has to come before AddComponent; on an active object the component would wake as it is
    // added.
    sleeping.SetActive(false);
    sleeping.AddComponent<QuietRecorder>(story, "S");
    story.Take();

    DestroyImmediate(root);
    // Two full passes in the same order, so a component's Destroy callback runs when the whole
    // tree is already disabled. No Step is needed, unlike with Destroy.
    EXPECT_EQ(story.Take(), (Lines{"Disable R", "Disable L", "Disable LC", "Disable RT",
                                   "Destroy R", "Destroy L", "Destroy LC", "Destroy RT"}));
    EXPECT_EQ(FindByName("right", IncludeInactive::Yes), nullptr);
}

TEST_F(DestroyTest, DestroyAllChildrenKeepsTheParent) {
    GameObject& parent = GameObject::Create("parent");
    for (const char* name : {"a", "b", "c"}) {
        GameObject::Create(name, parent.GetTransform());
    }
    parent.GetTransform().DestroyAllChildren();
    // Removal of the children is deferred as well, so code that runs later in the same frame still
    // counts them.
    EXPECT_EQ(parent.GetTransform().ChildCount(), 3U);
    Step();
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0U);
    EXPECT_EQ(FindByName("parent"), &parent);
}

TEST_F(DestroyTest, DestroysRequestedByDestroyCallbacksRunInTheSameFrame) {
    auto& first = GameObject::Create("first").AddComponent<Recorder>(story, "first");
    GameObject& second = GameObject::Create("second");
    second.AddComponent<QuietRecorder>(story, "second");
    // This request arrives while the end-of-frame destruction is already under way, so that work
    // has to pick up new entries until none are left.
    first.OnDestroyDo = [&second](Recorder&) { Destroy(second); };
    const Ref<GameObject> secondRef(second);
    Step();
    story.Take();

    Destroy(first.GetGameObject());
    Step();
    EXPECT_FALSE(secondRef);
    const Lines told = story.Take();
    // Guards the index below: size() is unsigned, and size() - 2 would wrap around on a shorter
    // list.
    ASSERT_GE(told.size(), 2U);
    // The lines of the first object's last frame come earlier; just the tail matters here.
    EXPECT_EQ(told[told.size() - 2], "Disable second");
    EXPECT_EQ(told.back(), "Destroy second");
}

TEST(RefTest, EmptyComparesAndCastsLikeAHandle) {
    const Ref<GameObject> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty, nullptr);
    EXPECT_FALSE(empty.As<Component>());
}

TEST_F(DestroyTest, RefsCompareByTheirCurrentTarget) {
    GameObject& object = GameObject::Create("obj");
    auto& recorder = object.AddComponent<QuietRecorder>(story, "Q");
    const Ref<Component> asComponent(recorder);
    const Ref<QuietRecorder> asRecorder(recorder);
    // A handle converts to one of a base type by itself, while going down to a derived type needs
    // As, which gives an empty handle if the target is of another type.
    const Ref<Object> asObject = asComponent;
    EXPECT_EQ(asComponent, asRecorder);
    EXPECT_EQ(asObject, asRecorder);
    EXPECT_EQ(asComponent.As<QuietRecorder>().Get(), &recorder);
    EXPECT_FALSE(asComponent.As<Transform>());
    // Two components of the same object are different targets.
    EXPECT_NE(asComponent, Ref<Component>(object.GetTransform()));

    DestroyImmediate(recorder);
    // Equality follows the target's life, so the answer can change although neither handle was
    // written to.
    EXPECT_EQ(asComponent, Ref<Component>());  // gone handles equal empty ones
    EXPECT_EQ(asObject.Get(), nullptr);
}

struct Manager : Component {};

// The first instance to be kept wins and later ones are turned away. By default the loser's whole
// game object goes; with DestroyComponent it loses just the component.
TEST_F(DestroyTest, KeepFirstInstanceDestroysLaterInstances) {
    auto& first = GameObject::Create("first").AddComponent<Manager>();
    auto& second = GameObject::Create("second").AddComponent<Manager>();
    const Ref<GameObject> secondObject(second.GetGameObject());
    EXPECT_TRUE(KeepFirstInstance(first));
    EXPECT_TRUE(KeepFirstInstance(first));  // asking again changes nothing
    EXPECT_FALSE(KeepFirstInstance(second));
    EXPECT_EQ(FirstInstance<Manager>(), &first);
    Step();
    EXPECT_FALSE(secondObject);

    // Once the kept one is going, the next one takes over.
    Destroy(first.GetGameObject());
    // The first object is only scheduled at this point, no Step has run, and still it no longer
    // counts as the holder, so the third can take its place in the same frame.
    auto& third = GameObject::Create("third").AddComponent<Manager>();
    EXPECT_TRUE(KeepFirstInstance(third, DuplicatePolicy::DestroyComponent));
    auto& fourth = GameObject::Create("fourth").AddComponent<Manager>();
    const Ref<Manager> fourthRef(fourth);
    EXPECT_FALSE(KeepFirstInstance(fourth, DuplicatePolicy::DestroyComponent));
    Step();
    EXPECT_FALSE(fourthRef);
    EXPECT_NE(FindByName("fourth"), nullptr);  // only the component went
    EXPECT_EQ(FirstInstance<Manager>(), &third);
}

}  // namespace
}  // namespace engine::testing
