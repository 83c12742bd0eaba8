/*
 * Drives an Animator, and the one-clip AnimationPlayer, through stepped frames and checks the
 * states, parameters, hooks and clips that result. The DOOR text feeds the AnimatorTest fixture
 * and, written to a file, the scene-loading test; the JSON tests parse text without an engine.
 * Transitions fire, events are raised and state hooks are called inside Step, so the order in
 * which a test sets parameters and steps is part of what it checks.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/IAnimatorStateHook.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// A door: Idle until "open" fires, then blends into Open (0.5 s long), which returns to Idle
// when it ends; "speed" above 2 sends any state to Fast; a second layer "Face" blinks.
constexpr const char* DOOR = R"({
  "parameters": [
    {"name": "open", "type": "Trigger"},
    {"name": "speed", "type": "Float", "default": 1},
    {"name": "count", "type": "Int", "default": 3},
    {"name": "locked", "type": "Bool", "default": false}
  ],
  "layers": [
    {"name": "Base", "default": "Idle",
     "states": [{"name": "Idle", "length": 1, "loop": true},
                {"name": "Open", "length": 0.5},
                {"name": "Fast", "length": 0.25}],
     "transitions": [
       {"from": "Idle", "to": "Open", "duration": 0.1,
        "conditions": [{"parameter": "open", "mode": "If"},
                       {"parameter": "locked", "mode": "IfNot"}]},
       {"from": "Open", "to": "Idle"},
       {"from": "Any", "to": "Fast", "conditions": [{"parameter": "speed", "mode": "Greater",
                                                     "threshold": 2}]}]},
    {"name": "Face", "weight": 0.5, "states": [{"name": "Blink", "length": 0.2, "loop": true}]}
  ]
})";

class AnimatorTest : public testing::EngineFixture {
protected:
    // Frames are 0.05 s long. The frame counts in the tests follow from this and from the lengths
    // in DOOR, so a change to either moves them.
    AnimatorTest() : EngineFixture(testing::EngineFixtureSettings{0.05, 0.02, 1}) {
        animator = &GameObject::Create("Door").AddComponent<Animator>();
        // Bad entries are skipped with a problem and are not fatal, so a typo in DOOR would
        // otherwise show up only as odd behaviour of the states.
        const AnimatorController controller = AnimatorController::FromJsonText(DOOR);
        EXPECT_TRUE(controller.Problems.empty());
        animator->SetController(controller);
    }

    // During a blend this is still the state being left; the target is in GetNextStateInfo until
    // the blend ends.
    std::string State() const { return animator->GetCurrentStateInfo(0).Name; }

    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersReadBackByNameAndIdAndStartAtTheirDefaults) {
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1.0F);
    EXPECT_EQ(animator->GetInteger("count"), 3);
    // A parameter is reached by its name or by the hash of it: this write by id is read back by
    // name below.
    animator->SetFloat(StringToHash("speed"), 1.5F);
    animator->SetInteger("count", -7);
    animator->SetBool("locked", true);
    animator->SetTrigger("open");
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1.5F);
    EXPECT_EQ(animator->GetInteger(StringToHash("count")), -7);
    EXPECT_TRUE(animator->GetBool("locked"));
    EXPECT_TRUE(animator->GetBool("open"));
    animator->ResetTrigger("open");
    EXPECT_FALSE(animator->GetBool("open"));
    // Goes back to the defaults in the controller text, so count drops its -7 for 3.
    animator->ResetParameters();
    EXPECT_EQ(animator->GetInteger("count"), 3);
    EXPECT_FALSE(animator->GetBool("locked"));
    EXPECT_EQ(WarningCount(), 0U);
}

TEST_F(AnimatorTest, WrongKindOrUnknownParameterWarnsOnceAndChangesNothing) {
    struct Row {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing.
        void (*call)(Animator&);
    };
    const Row rows[] = {
        {"float set as int", [](Animator& a) { a.SetInteger("speed", 9); }},
        {"trigger set as bool", [](Animator& a) { a.SetBool("open", true); }},
        {"unknown", [](Animator& a) { a.SetFloat("nope", 4.0F); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row before has logged its own warning, so the sink is emptied to count from zero.
        LogSink().Clear();
        row.call(*animator);
        // Game code may repeat such a call in every frame, so the second one must add no warning.
        row.call(*animator);
        EXPECT_EQ(WarningCount(), 1U);
        EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1.0F);
        EXPECT_FALSE(animator->GetBool("open"));
        EXPECT_EQ(animator->GetInteger("speed"), 0);  // a read of the wrong kind gives 0
    }
}

TEST_F(AnimatorTest, TriggerDrivesATransitionStoryOverFrames) {
    std::vector<std::string> story;
    // Layer 1 is left out because Blink loops every 0.2 s and its ends would fill the story.
    animator->StateFinished().Add([&](int layer, const std::string& state) {
        if (layer == 0) {
            story.push_back("finished " + state);
        }
    });
    const auto frame = [&] {
        Step();
        std::string line = State();
        if (animator->IsInTransition(0)) {
            line += " -> " + animator->GetNextStateInfo(0)->Name;
        }
        // A frame that repeats the last line is dropped, so the story lists changes and not
        // frames. An event line breaks the run, which is why Idle shows again after "finished
        // Idle".
        if (story.empty() || story.back() != line) {
            story.push_back(line);
        }
    };
    frame();  // first frame starts the component
    animator->SetBool("locked", true);
    // The transition needs both its conditions. While locked is set it cannot fire, and a trigger
    // is used up by the transition that fires, not by a frame going by.
    animator->SetTrigger("open");
    frame();  // locked: the trigger waits
    EXPECT_TRUE(animator->GetBool("open"));
    animator->SetBool("locked", false);
    // The blend and Open take up to 0.6 s and one round of Idle 1 s more, so this reaches the
    // first "finished Idle" but not a second.
    for (int i = 0; i < 35; ++i) {  // 1.75 s at 0.05 s a frame
        frame();
    }
    EXPECT_FALSE(animator->GetBool("open"));  // consumed by the transition
    // The way back from Open has no duration, so there is no "Open -> Idle" line. Idle finishes
    // without being left: a looping state reports the end of its round.
    EXPECT_EQ(story, (std::vector<std::string>{"Idle", "Idle -> Open", "Open", "finished Open",
                                               "Idle", "finished Idle", "Idle"}));
}

TEST_F(AnimatorTest, AnyStateTransitionAndJumpsAndLayerWeights) {
    Step();
    animator->SetFloat("speed", 3.0F);
    Step();
    // The transition to Fast has no duration, so it is complete in the same step that sees speed
    // above 2.
    EXPECT_EQ(State(), "Fast");
    Step(3);
    EXPECT_EQ(State(), "Fast");  // an any-state transition does not re-enter its own target
    animator->SetFloat("speed", 1.0F);
    ASSERT_TRUE(animator->Play("Open", 0, 0.5F));
    // Play takes effect at once, with no Step between; its last argument is the normalized time to
    // start from.
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).NormalizedTime, 0.5F);
    EXPECT_FALSE(animator->Play("Missing"));

    EXPECT_EQ(animator->GetLayerIndex("Face"), 1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.5F);
    // A weight above the range is clamped, so 2 reads back as 1.
    animator->SetLayerWeight(1, 2.0F);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0F);
    EXPECT_EQ(animator->GetCurrentStateInfo(1).Name, "Blink");
    // A layer that does not exist gives an info with an empty name, not a failure.
    EXPECT_EQ(animator->GetCurrentStateInfo(5).Name, "");
}

// A state hook that writes each entry it hears into a story; a second kind of component that is
// no hook at all.
class EntryRecorder : public Component, public IAnimatorStateHook {
public:
    PIM_REFLECTABLE(EntryRecorder);
    // Static because the Animator adds the hook component itself from its type name, so a test has
    // no instance to give the story to beforehand. OnStateEnter writes through it directly, so it
    // must be set before the first Step.
    static inline std::vector<std::string>* Story = nullptr;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override {
        Story->push_back(std::string(animator.GetGameObject().Name()) + " " + state.Name + " " +
                         std::to_string(layer));
    }
};
PIM_REFLECT(EntryRecorder, "Test.EntryRecorder");

// Registered and a Component, but without IAnimatorStateHook: the name can be found, yet the type
// has to be turned down.
class NotAHook : public Component {
public:
    PIM_REFLECTABLE(NotAHook);
};
PIM_REFLECT(NotAHook, "Test.NotAHook");

TEST_F(AnimatorTest, StateHooksHearEveryEntryOfTheirState) {
    // Hooks are given by type name in the JSON, so the types must be in the registry before the
    // controller is used. "Test.Missing" is not registered and serves as the unknown one.
    TypeRegistry::Instance().Register<EntryRecorder, NotAHook>();
    std::vector<std::string> story;
    EntryRecorder::Story = &story;
    GameObject& lift = GameObject::Create("Lift");
    auto& lifter = lift.AddComponent<Animator>();
    const AnimatorController controller = AnimatorController::FromJsonText(R"({
      "parameters": [{"name": "go", "type": "Trigger"}],
      "layers": [
        {"default": "Down", "states": [
           {"name": "Down", "hooks": ["Test.EntryRecorder"]},
           {"name": "Up", "length": 0.1, "hooks": ["Test.EntryRecorder", "Test.Missing", "Test.NotAHook"]}],
         "transitions": [{"from": "Down", "to": "Up", "duration": 0.1,
                          "conditions": [{"parameter": "go", "mode": "If"}]},
                         {"from": "Up", "to": "Down"}]},
        {"name": "Lamp", "states": [{"name": "On", "hooks": ["Test.EntryRecorder", 7]}]}]})");
    // The 7 is refused while parsing because it is not text. "Test.Missing" and "Test.NotAHook"
    // are well-formed names, so they pass here and come to light later as log warnings.
    EXPECT_EQ(controller.Problems,
              std::vector<std::string>{"layer 'Lamp': state 'On': a hook is not a type name"});
    lifter.SetController(controller);
    Step();  // the default states are entered on the first update
    // Layers enter their default states in order. On is heard although its hook list also held the
    // bad 7.
    EXPECT_EQ(story, (std::vector<std::string>{"Lift Down 0", "Lift On 1"}));
    EXPECT_EQ(lift.GetComponents<EntryRecorder>().size(), 1U) << "one hook serves every state";
    lifter.SetTrigger("go");
    Step();   // the cross-fade to Up starts: Up is entered
    Step(4);  // Up ends after 0.1 s and goes back down
    lifter.SetTrigger("go");
    Step();
    // Up is listed when its cross-fade starts, not when it ends, and coming back to a state adds a
    // new line.
    EXPECT_EQ(story, (std::vector<std::string>{"Lift Down 0", "Lift On 1", "Lift Up 0",
                                               "Lift Down 0", "Lift Up 0"}));
    EXPECT_EQ(lift.GetComponents<NotAHook>().size(), 0U) << "what is no hook is not added";
    // Up has been entered twice by now, so a warning per entry would give 4.
    EXPECT_EQ(LogSink().Count(LogLevel::Warning), 2U)
        << "the unknown type and the type that is no hook, once each";
    // The story is a local of this test, so the static pointer must not outlive it.
    EntryRecorder::Story = nullptr;
}

TEST_F(AnimatorTest, GameTimeScaleSlowsTheController) {
    Step();
    GetEngine().Time().SetTimeScale(0.0);
    animator->SetTrigger("open");
    Step(5);
    // The one normal frame gives 0.05 s of Idle's 1 s. At scale 0 the five frames after it add
    // nothing; with time running, 0.25 s would have been enough to finish the 0.1 s blend into
    // Open.
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).NormalizedTime, 0.05F);
}

TEST(AnimatorControllerJson, BadEntriesAreSkippedWithAProblemEach) {
    // Six entries are bad: a parameter of unknown type, one without a name, a default state that
    // does not exist, a state without a name, a transition to the missing B, and a condition
    // without a parameter. A layer without a name is no problem.
    const AnimatorController controller = AnimatorController::FromJsonText(R"({
      "parameters": [{"name": "x", "type": "Colour"}, {"type": "Float"}],
      "layers": [{"default": "Nowhere", "states": [{"name": "A"}, {}],
                  "transitions": [{"from": "A", "to": "B"},
                                  {"from": "A", "to": "A", "conditions": [{"mode": "If"}]}]}]
    })");
    EXPECT_TRUE(controller.Parameters.empty());
    ASSERT_EQ(controller.Layers.size(), 1U);
    EXPECT_EQ(controller.Layers[0].States.size(), 1U);
    EXPECT_EQ(controller.Layers[0].Transitions.size(), 1U);
    EXPECT_EQ(controller.Problems.size(), 6U);
}

TEST(AnimatorControllerJson, TextNestedTooDeeplyIsRefusedWhole) {
    // The brackets balance, so this is well-formed JSON and its depth, 300 lists inside an object,
    // is what gets it refused.
    const std::string deep = R"({"layers": )" + std::string(300, '[') + std::string(300, ']') + "}";
    const AnimatorController controller = AnimatorController::FromJsonText(deep);
    EXPECT_TRUE(controller.Layers.empty());
    ASSERT_EQ(controller.Problems.size(), 1U);
    EXPECT_NE(controller.Problems[0].find("nested deeper than 256"), std::string::npos);
}

using AnimatorContentTest = testing::EngineFixture;

TEST_F(AnimatorContentTest, SceneNamesItsControllerAssetAndAwakeLoadsIt) {
    RegisterAnimTypes(TypeRegistry::Instance());
    const testing::TempFolder folder("pim-animator");
    // An ofstream does not create folders, so data must exist first. The streams below are
    // temporaries that close at the end of their statement, so the files are complete before the
    // scene is loaded.
    std::filesystem::create_directories(folder.Path() / "data");
    std::ofstream(folder.Path() / "data" / "Door.json") << DOOR;
    std::ofstream(folder.Path() / "data" / "Bob.json")
        << R"({"length": 1, "loop": true, "tracks": [{"property": "PositionY",
               "curve": {"preset": "linear", "start": [0, 1], "end": [1, 3]}}]})";
    // Not passed to LoadSceneFromText, yet the components find their assets through it, so it has
    // to be built before the scene loads.
    const Content content(ContentSettings{folder.Path()});
    const SceneLoadResult result = LoadSceneFromText(
        R"({"objects": [{"name": "Door", "components": [
              {"type": "engine.anim.Animator", "Controller": "Door", "Speed": 2},
              {"type": "engine.anim.AnimationPlayer", "ClipAsset": "Bob", "PlayAutomatically": true}]},
            {"name": "Gate", "components": [{"type": "engine.anim.Animator", "Controller": "Gat"}]}]})",
        GetEngine().Scenes().ActiveScene());
    ASSERT_EQ(result.Roots.size(), 2U);
    // The missing controller "Gat" does not count here: its warning goes to the log, which is
    // checked at the end.
    EXPECT_EQ(result.WarningCount, 0U);
    auto* door = result.Roots[0]->GetComponent<Animator>();
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->HasController());
    EXPECT_EQ(door->GetCurrentStateInfo(0).Name, "Idle");
    door->SetTrigger("open");
    Step(5);  // at twice the speed the 0.1 s blend takes three frames of 1/60 s
    EXPECT_EQ(door->GetCurrentStateInfo(0).Name, "Open");
    EXPECT_FALSE(result.Roots[1]->GetComponent<Animator>()->HasController());
    // The clip from its asset plays on enable: 5 frames of 1/60 s, from y = 1 at 2 per second.
    EXPECT_TRUE(result.Roots[0]->GetComponent<AnimationPlayer>()->IsPlaying());
    // The Animator's Speed of 2 leaves the player beside it alone: y follows the clip's own rate
    // and reaches about 1.167.
    EXPECT_NEAR(result.Roots[0]->GetTransform().LocalPosition().y, 1.0F + 2.0F * 5.0F / 60.0F,
                1e-4F);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "no controller 'Gat'"));
}

TEST(AnimationClipJson, RefusesBadClipsNamingTheMember) {
    struct Row {
        const char* name;
        const char* json;
        // The start of the expected message, up to the member at fault; what follows it is not
        // checked.
        const char* error;
    };
    const Row rows[] = {
        {"not json", "[1", "not a JSON object"},
        {"no tracks", R"({"length": 1})", "tracks: expected a list"},
        {"unknown property", R"({"tracks": [{"property": "Colour", "curve": {"keys": []}}]})",
         "tracks[0]: unknown property"},
        {"bad curve", R"({"tracks": [{"property": "PositionX", "curve": {"keys": [[1]]}}]})",
         "tracks[0].curve: "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        EXPECT_FALSE(AnimationClip::FromJsonText(row.json, error).has_value());
        // A search with rfind from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(error.rfind(row.error, 0), 0U) << error;
    }
}

using AnimationPlayerTest = testing::EngineFixture;

TEST_F(AnimationPlayerTest, PlaysAClipOnItsTransformAndStops) {
    GameObject& box = GameObject::Create("Box");
    auto& player = box.AddComponent<AnimationPlayer>();
    AnimationClip clip;
    clip.LengthSeconds = 0.5F;
    // Parse returns an optional, which holds a value for this known property.
    clip.Tracks.push_back({"position.x", "", *ClipProperty::Parse("position.x"),
                           AnimationCurve::Linear(0.0F, 2.0F, 0.5F, 4.0F)});
    player.SetClip(clip);
    int finished = 0;
    player.Finished().Add([&] { ++finished; });
    player.Play();
    EXPECT_FLOAT_EQ(box.GetTransform().LocalPosition().x, 2.0F);  // first frame at once
    StepSeconds(0.25);
    // The clip climbs 2 units in 0.5 s, so a frame of 1/60 s is worth about 0.07, and the
    // tolerance of 0.1 allows for one frame more or less.
    EXPECT_NEAR(box.GetTransform().LocalPosition().x, 3.0F, 0.1F);
    player.Stop();
    // Stop leaves the object where it is, so this is the place it must still have half a second
    // later.
    const float stoppedAt = box.GetTransform().LocalPosition().x;
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(box.GetTransform().LocalPosition().x, stoppedAt);
    player.Play();
    // Twice the clip's length: long enough to run past the end and hold the last value, and to
    // catch Finished being raised again.
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(box.GetTransform().LocalPosition().x, 4.0F);
    EXPECT_FALSE(player.IsPlaying());
    // The early Stop did not count as finishing; only the run to the end did.
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace engine
