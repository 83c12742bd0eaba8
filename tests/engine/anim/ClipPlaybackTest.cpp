// Animator states playing clips on a small robot: what each kind of binding reads at a state's
// time, how layers and cross-fades blend, the state and clip events as stories of frames, and the
// one report a binding that finds nothing gives. Frames are 0.125 s, so times add up exactly.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Rotation.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ShapeRenderer.h"

namespace engine {
namespace {

using Story = std::vector<std::string>;

// What clips drive on the arm: a float, a bool, a field of another kind, and two methods their
// events call.
class ClipTarget : public Component {
public:
    PIM_REFLECTABLE(ClipTarget);

    float Power = 0.0F;
    bool Lit = false;
    // One curve yields one number, so a binding to a vec3 has to be refused with an error.
    glm::vec3 Where{0.0F};

    void Ring(std::string what) { Calls.push_back("Ring " + what); }
    void Count() { Calls.push_back("Count"); }

    // Filled by Ring and Count and not reflected, so a binding cannot name it. The event test
    // empties it with std::exchange to see the calls of a single frame.
    Story Calls;
};

// Bindings spell the component by this name: "Arm:Test.ClipTarget.Power" is an object path from
// the animator, then the type name, then the field or method.
PIM_REFLECT(ClipTarget, "Test.ClipTarget",
            .Field("Power", &ClipTarget::Power)
                .Field("Lit", &ClipTarget::Lit)
                .Field("Where", &ClipTarget::Where)
                .Method("Ring", &ClipTarget::Ring)
                .Method("Count", &ClipTarget::Count));

// Two decimals let positions be compared as text within a story. The positions here stay small, so
// they fit the buffer with room to spare.
std::string Fixed(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

// Robot (the animator) with Arm (at y = 1, with a ClipTarget) holding Hand, and Lamp (a shape).
class ClipPlayback : public testing::EngineFixture {
protected:
    ClipPlayback() : EngineFixture(testing::EngineFixtureSettings{0.125, 0.02, 1}) {
        TypeRegistry::Instance().Register<ClipTarget>();
        // Parents come first, because Create takes the parent's transform. The names are also the
        // paths the bindings use, counted from the robot: "Arm", "Arm/Hand", "Lamp".
        robot = &GameObject::Create("Robot");
        arm = &GameObject::Create("Arm", robot->GetTransform());
        // With a y other than 0, a test can tell whether an axis without a curve keeps its value
        // or is reset.
        arm->GetTransform().SetLocalPosition({0.0F, 1.0F, 0.0F});
        hand = &GameObject::Create("Hand", arm->GetTransform());
        lamp = &GameObject::Create("Lamp", robot->GetTransform());
        shape = &lamp->AddComponent<render::ShapeRenderer>();
        target = &arm->AddComponent<ClipTarget>();
        animator = &robot->AddComponent<Animator>();
    }

    static AnimationClip Clip(const std::string& json) {
        std::string error;
        std::optional<AnimationClip> clip = AnimationClip::FromJsonText(json, error);
        EXPECT_TRUE(clip.has_value()) << error << "\n" << json;
        // A text that does not parse has failed the test by now; the empty clip lets the caller go
        // on without reading an empty optional.
        return clip.value_or(AnimationClip{});
    }

    // The controller in `json`, its states' clips given by name as clip JSON.
    void Use(const std::string& json,
             const std::vector<std::pair<std::string, std::string>>& clipTexts) {
        const AnimatorController controller = AnimatorController::FromJsonText(json);
        EXPECT_TRUE(controller.Problems.empty()) << json;
        // The names have to match the "clip" entries of the states, since that is how a state
        // finds its clip.
        std::vector<std::pair<std::string, AnimationClip>> clips;
        for (const auto& [name, text] : clipTexts) {
            clips.emplace_back(name, Clip(text));
        }
        // A further call replaces the controller and starts its states from time 0. The tests with
        // a table rely on this, as their frame counts begin anew with each row.
        animator->SetController(controller, std::move(clips));
    }

    float ArmX() const { return arm->GetTransform().LocalPosition().x; }

    GameObject* robot = nullptr;
    GameObject* arm = nullptr;
    GameObject* hand = nullptr;
    GameObject* lamp = nullptr;
    render::ShapeRenderer* shape = nullptr;
    ClipTarget* target = nullptr;
    Animator* animator = nullptr;
};

// The state has no length or loop of its own, so both come from the clip it names.
constexpr const char* ONE_STATE = R"({"layers": [{"states": [{"name": "Pose", "clip": "Pose"}]}]})";

TEST_F(ClipPlayback, EveryKindOfBindingReadsTheClipAtTheStatesTime) {
    // A linear preset without a start begins at [0, 0]. Two keys at one time make a jump, which
    // turns a curve into a switch: the later key holds from the jump on, so Hand goes off at
    // exactly 1 s and Lit comes on at exactly 0.5 s.
    Use(ONE_STATE, {{"Pose", R"({"length": 2, "tracks": [
          {"binding": "Arm:position.x", "curve": {"preset": "linear", "end": [2, 4]}},
          {"binding": "Arm:rotation.z", "curve": {"preset": "linear", "end": [2, 90]}},
          {"binding": "Arm:rotation.x", "curve": {"preset": "constant", "value": 30}},
          {"binding": "Arm:scale.y", "curve": {"preset": "linear", "start": [0, 1], "end": [2, 3]}},
          {"binding": "Lamp:material.Color.g",
           "curve": {"preset": "linear", "start": [0, 1], "end": [2, 0]}},
          {"binding": "Lamp:material.Glow", "curve": {"preset": "linear", "end": [2, 1]}},
          {"binding": "Arm:Test.ClipTarget.Power", "curve": {"preset": "linear", "end": [2, 10]}},
          {"binding": "Arm/Hand:active", "curve": {"keys": [[0, 1], [1, 1], [1, 0]]}},
          {"binding": "Arm:Test.ClipTarget.Lit", "curve": {"keys": [[0, 0], [0.5, 0], [0.5, 1]]}}
        ]})"}});
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).LengthSeconds, 2.0F);  // the clip's
    struct Row {
        const char* name;
        int frames;  // since the start
        float seconds;
        bool handActive;
        bool lit;
    };
    // The first Step already moves the state by a frame, so n frames read the clip at n * 0.125 s:
    // 4 frames give 0.5 s, right on Lit's jump. 24 frames would be 3 s, but the clip ends at 2 s
    // and holds there.
    const Row rows[] = {
        {"first frame", 1, 0.125F, true, false},
        {"lit from half a second", 4, 0.5F, true, true},
        {"hand off from 1 s", 8, 1.0F, false, true},
        {"on the way", 12, 1.5F, false, true},
        {"the end", 16, 2.0F, false, true},
        {"held after the end", 24, 2.0F, false, true},
    };
    int frames = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows count from the start, so only the difference is stepped: 1, 3, 4, 4, 4, then 8. The
        // rows must therefore stay in rising order.
        Step(row.frames - frames);
        frames = row.frames;
        const float t = row.seconds;
        const Transform& pose = arm->GetTransform();
        EXPECT_NEAR(pose.LocalPosition().x, 2.0F * t, 1e-4F);
        EXPECT_FLOAT_EQ(pose.LocalPosition().y, 1.0F);  // not animated: as it was
        // The x and z curves end up in one rotation, so it is compared as a whole: after 1 s, 30
        // degrees about x and 45 about z, with y at 0 for want of a curve.
        EXPECT_LT(
            math::Angle(pose.LocalRotation(), math::FromEulerDegrees({30.0F, 0.0F, 45.0F * t})),
            0.01F);
        EXPECT_NEAR(pose.LocalScale().y, 1.0F + t, 1e-4F);
        EXPECT_FLOAT_EQ(pose.LocalScale().x, 1.0F);
        // Green falls from 1 to 0 over 2 s, so it is 0.75 after 0.5 s. Red has no curve and keeps
        // its 1.
        EXPECT_NEAR(shape->Material().GetColor("Color").G, 1.0F - t / 2.0F, 1e-4F);
        EXPECT_FLOAT_EQ(shape->Material().GetColor("Color").R, 1.0F);
        EXPECT_NEAR(shape->Material().GetFloat("Glow"), t / 2.0F, 1e-4F);
        EXPECT_NEAR(target->Power, 5.0F * t, 1e-4F);
        EXPECT_EQ(hand->ActiveSelf(), row.handActive);
        EXPECT_EQ(target->Lit, row.lit);
    }
    // A binding that finds nothing would have been reported, so silence means that all nine were
    // met.
    EXPECT_EQ(WarningCount() + ErrorCount(), 0U);
}

TEST_F(ClipPlayback, MaterialCurvesChangeTheRenderersOwnCopyOnly) {
    auto shared = std::make_shared<render::Material>("Paint");
    shared->SetColor("_Tint", Color(0.2F, 0.4F, 0.6F));
    shape->SetSharedMaterial(shared);
    // The last part of the binding is the colour channel; what stands before it, underscore
    // included, is the name of the property.
    Use(ONE_STATE, {{"Pose", R"({"tracks": [{"binding": "Lamp:material._Tint.r",
                                  "curve": {"preset": "constant", "value": 0.9}}]})"}});
    Step();
    // Writing to the shared material would recolour whatever else uses it, so the renderer must
    // have gained a copy of its own by now.
    EXPECT_TRUE(shape->HasOwnMaterial());
    const Color tint = shape->Material().GetColor("_Tint");
    EXPECT_FLOAT_EQ(tint.R, 0.9F);
    EXPECT_FLOAT_EQ(tint.G, 0.4F);  // the other channels as the material had them
    EXPECT_FLOAT_EQ(shared->GetColor("_Tint").R, 0.2F);
}

TEST_F(ClipPlayback, StateTimeMapsOntoTheClip) {
    // A linear preset with no points runs from 0 at time 0 to 1 at 1 s, so the arm's x is simply
    // the clip time being read.
    constexpr const char* SLIDE =
        R"({"length": 1, "tracks": [{"binding": "Arm:position.x", "curve": {"preset": "linear"}}]})";
    constexpr const char* SLIDE_LOOP = R"({"length": 1, "loop": true,
        "tracks": [{"binding": "Arm:position.x", "curve": {"preset": "linear"}}]})";
    struct Row {
        const char* name;
        // A piece of JSON that is spliced into the state after its name.
        const char* state;
        int frames;
        float x;
    };
    // Ten frames are 1.25 s, which wraps to 0.25. A state length of 2 spreads the 1 s clip over 2
    // s, so after 1 s it reads 0.5. At speed 2, six frames count as 1.5 s and wrap to 0.5. In the
    // last two rows 18 frames are 2.25 s: wrapped to 0.25 by the clip's flag, held at 1 when the
    // state says otherwise.
    const Row rows[] = {
        {"holds its last frame", R"("clip": "Slide")", 12, 1.0F},
        {"a looping state wraps the clip", R"("clip": "Slide", "loop": true)", 10, 0.25F},
        {"a length of its own stretches the clip", R"("clip": "Slide", "length": 2)", 8, 0.5F},
        {"speed", R"("clip": "Slide", "speed": 2, "loop": true)", 6, 0.5F},
        {"the clip's loop flag", R"("clip": "SlideLoop")", 18, 0.25F},
        {"its own loop flag over the clip's", R"("clip": "SlideLoop", "loop": false)", 18, 1.0F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Use(std::string(R"({"layers": [{"states": [{"name": "S", )") + row.state + "}]}]}",
            {{"Slide", SLIDE}, {"SlideLoop", SLIDE_LOOP}});
        Step(row.frames);
        EXPECT_NEAR(ArmX(), row.x, 1e-4F);
    }
}

TEST_F(ClipPlayback, LayersBlendInOrderByWeight) {
    struct Row {
        const char* name;
        float baseWeight;
        const char* blending;
        float weight;
        float topX;
        float x;
    };
    // Override moves the result so far towards the top value by the weight: 4 + (8 - 4) * 0.5 = 6.
    // Additive adds the weighted value: 4 + 2 * 0.5 = 5. The base itself blends from the rest x of
    // 0, so in the last row it gives 4 * 0.5 = 2 and the top then makes 2 + (8 - 2) * 0.5 = 5.
    const Row rows[] = {
        {"override at half weight", 1.0F, "Override", 0.5F, 8.0F, 6.0F},
        {"override at full weight", 1.0F, "Override", 1.0F, 8.0F, 8.0F},
        {"override at no weight", 1.0F, "Override", 0.0F, 8.0F, 4.0F},
        {"additive at half weight", 1.0F, "Additive", 0.5F, 2.0F, 5.0F},
        {"additive at full weight", 1.0F, "Additive", 1.0F, 2.0F, 6.0F},
        {"additive below zero", 1.0F, "Additive", 1.0F, -1.0F, 3.0F},
        {"the base at half weight from the rest pose", 0.5F, "Override", 0.0F, 8.0F, 2.0F},
        {"both at half weight", 0.5F, "Override", 0.5F, 8.0F, 5.0F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row before left its blended x on the arm. The rows at half base weight expect a rest
        // x of 0, so it is put back before the new controller is set.
        arm->GetTransform().SetLocalPosition({0.0F, 1.0F, 0.0F});
        // std::to_string writes plain decimals such as 0.500000 or -1.000000, which are valid JSON
        // numbers.
        const std::string controller =
            R"({"layers": [{"name": "Base", "weight": )" + std::to_string(row.baseWeight) +
            R"(, "states": [{"name": "A", "clip": "Base", "loop": true}]},
               {"name": "Top", "weight": )" +
            std::to_string(row.weight) + R"(, "blending": ")" + row.blending +
            R"(", "states": [{"name": "T", "clip": "Top", "loop": true}]}]})";
        Use(controller, {{"Base", R"({"tracks": [
                {"binding": "Arm:position.x", "curve": {"preset": "constant", "value": 4}},
                {"binding": "Arm:position.z", "curve": {"preset": "constant", "value": 1}}]})"},
                         {"Top", R"({"tracks": [{"binding": "Arm:position.x",
                         "curve": {"preset": "constant", "value": )" +
                                     std::to_string(row.topX) + "}}]}"}});
        // More than one frame, to catch drift: if the half-weight base blended from the last
        // frame's pose and not from the rest pose, x would go 2, 3, 3.5 in place of staying at 2.
        Step(3);
        EXPECT_NEAR(ArmX(), row.x, 1e-4F);
        // Only the base drives z, whatever the top layer does.
        EXPECT_NEAR(arm->GetTransform().LocalPosition().z, row.baseWeight, 1e-4F);
        EXPECT_FLOAT_EQ(arm->GetTransform().LocalPosition().y, 1.0F);
    }
}

TEST_F(ClipPlayback, TransitionCrossFadesFromItsExitTime) {
    // Neither state gives a length and nor do the clips, so a state lasts 1 s here, as B does from
    // frame 4 to frame 12. The exit time of 0.5 is therefore reached in frame 4.
    Use(R"({"layers": [{"states": [{"name": "A", "clip": "Low"}, {"name": "B", "clip": "High"}],
                        "transitions": [{"from": "A", "to": "B", "exitTime": 0.5,
                                         "duration": 0.5}]}]})",
        {{"Low", R"({"tracks": [{"binding": "Arm:position.x",
                     "curve": {"preset": "constant", "value": 0}},
                    {"binding": "Arm:position.z", "curve": {"preset": "constant", "value": 4}}]})"},
         {"High", R"({"tracks": [{"binding": "Arm:position.x",
                      "curve": {"preset": "constant", "value": 10}}]})"}});
    Story story;
    // Connected after the controller is set and still in time to hear "entered A", because the
    // default state is entered in the first Step.
    animator->StateEntered().Add([&](int layer, const std::string& state) {
        story.push_back("entered " + state + " on " + std::to_string(layer));
    });
    animator->StateFinished().Add(
        [&](int, const std::string& state) { story.push_back("finished " + state); });
    for (int frame = 1; frame <= 13; ++frame) {
        // Events are raised inside Step, so their lines stand before the line of the frame they
        // belong to.
        Step();
        std::string line = std::to_string(frame) + ": " + animator->GetCurrentStateInfo(0).Name;
        if (animator->IsInTransition(0)) {
            line += "->" + animator->GetNextStateInfo(0)->Name;
        }
        story.push_back(line + " x=" + Fixed(ArmX()) +
                        " z=" + Fixed(arm->GetTransform().LocalPosition().z));
    }
    // Only A drives z: during the fade B's share of it is the rest value, 0.
    EXPECT_EQ(story, (Story{"entered A on 0", "1: A x=0.00 z=4.00", "2: A x=0.00 z=4.00",
                            "3: A x=0.00 z=4.00", "entered B on 0", "4: A->B x=0.00 z=4.00",
                            "5: A->B x=2.50 z=3.00", "6: A->B x=5.00 z=2.00",
                            "7: A->B x=7.50 z=1.00", "8: B x=10.00 z=0.00", "9: B x=10.00 z=0.00",
                            "10: B x=10.00 z=0.00", "11: B x=10.00 z=0.00", "finished B",
                            "12: B x=10.00 z=0.00", "13: B x=10.00 z=0.00"}));
}

TEST_F(ClipPlayback, ClipEventsCallTheirMethodsOncePerLoop) {
    // The events are listed out of time order, yet the one at 0 is called first. Ring receives the
    // argument; Count takes none, so its event gives none.
    constexpr const char* BELL = R"({"length": 1, "tracks": [], "events": [
        {"time": 0.25, "call": "Arm:Test.ClipTarget.Ring", "argument": "ding"},
        {"time": 0, "call": "Arm:Test.ClipTarget.Count"}]})";
    struct Row {
        const char* name;
        const char* loop;
        Story story;
    };
    // Frame 8 is 1 s, where the loop starts over: the event at 0 is due again right then, and the
    // one at 0.25 s two frames later. Without the loop, the 18 frames after the first two call
    // nothing.
    const Row rows[] = {
        {"looping",
         "true",
         {"1: Count", "2: Ring ding", "8: Count", "10: Ring ding", "16: Count", "18: Ring ding"}},
        {"once through", "false", {"1: Count", "2: Ring ding"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Use(std::string(R"({"layers": [{"states": [{"name": "S", "clip": "Bell", "loop": )") +
                row.loop + "}]}]}",
            {{"Bell", BELL}});
        Story story;
        for (int frame = 1; frame <= 20; ++frame) {
            Step();
            // The exchange takes this frame's calls and leaves the list empty, so a call is not
            // counted in two frames or carried into the next row.
            for (const std::string& call : std::exchange(target->Calls, {})) {
                story.push_back(std::to_string(frame) + ": " + call);
            }
        }
        EXPECT_EQ(story, row.story);
    }
    // The one-clip player calls them too, the first at once.
    auto& player = robot->AddComponent<AnimationPlayer>();
    // The last row of the table does not loop and has run out, so the Animator on the same robot
    // calls nothing more and the calls from here on are the player's. With the looping row last,
    // the two would mix.
    AnimationClip bell = Clip(BELL);
    // The clip text sets no loop flag, and a player has no state that could set one, so the clip
    // itself must carry it.
    bell.Loop = true;
    player.SetClip(bell);
    player.Play();
    EXPECT_EQ(std::exchange(target->Calls, {}), Story{"Count"});
    Step(8);
    // Eight frames are one full round: Ring at 0.25 s, then Count as the clip wraps at 1 s.
    EXPECT_EQ(target->Calls, (Story{"Ring ding", "Count"}));
    EXPECT_EQ(WarningCount() + ErrorCount(), 0U);
}

TEST_F(ClipPlayback, BindingThatCannotBeMetIsReportedOnceAndTheRestPlays) {
    struct Row {
        const char* name;
        const char* binding;  // a track, or an event's call
        // Decides where the bad binding goes: into the clip's one event, or into a second track
        // behind the good one. Hence events[0] and tracks[1] in the messages.
        bool event;
        LogLevel level;
        const char* message;
    };
    // The level follows the cause: a warning where the scene lacks the object, renderer or
    // component, an error where the name or kind itself cannot work, such as an unknown type,
    // field or method.
    const Row rows[] = {
        {"a path that finds nothing", "Leg:position.x", false, LogLevel::Warning,
         "Bad: tracks[1] 'Leg:position.x': no object 'Leg' under 'Robot'"},
        {"an object without a renderer", "Arm:material.Glow", false, LogLevel::Warning,
         "Bad: tracks[1] 'Arm:material.Glow': 'Arm' has no renderer"},
        {"an object without the component", "Lamp:Test.ClipTarget.Power", false, LogLevel::Warning,
         "'Lamp' has no Test.ClipTarget"},
        {"an unknown component type", "Arm:Test.Nothing.Power", false, LogLevel::Error,
         "Bad: tracks[1] 'Arm:Test.Nothing.Power': unknown component type 'Test.Nothing'"},
        {"an unknown field", "Arm:Test.ClipTarget.Voltage", false, LogLevel::Error,
         "Test.ClipTarget has no field 'Voltage'"},
        {"a field of another kind", "Arm:Test.ClipTarget.Where", false, LogLevel::Error,
         "Test.ClipTarget.Where is a vec3 field, not a float or a bool"},
        {"an unknown method", "Arm:Test.ClipTarget.Honk", true, LogLevel::Error,
         "Bad: events[0] 'Arm:Test.ClipTarget.Honk': "},
        {"an event whose path finds nothing", "Leg:Test.ClipTarget.Count", true, LogLevel::Warning,
         "Bad: events[0] 'Leg:Test.ClipTarget.Count': found no "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogSink().Clear();
        // The row before left x at 7, so without this the last check would pass even if the good
        // track did nothing.
        arm->GetTransform().SetLocalPosition({0.0F, 1.0F, 0.0F});
        const std::string good =
            R"({"binding": "Arm:position.x", "curve": {"preset": "constant", "value": 7}})";
        const std::string clip =
            row.event
                ? R"({"tracks": [)" + good + R"(], "events": [{"call": ")" + row.binding + R"("}]})"
                : R"({"tracks": [)" + good + R"(, {"binding": ")" + row.binding +
                      R"(", "curve": {"preset": "linear"}}]})";
        Use(R"({"layers": [{"states": [{"name": "S", "clip": "Bad", "loop": true}]}]})",
            {{"Bad", clip}});
        // Twenty frames of a looping state, so a report made anew in each frame would be counted.
        Step(20);
        // Warnings and errors are counted together, so a second report at the other level fails
        // too. The next line then pins the level, and stops the test before an empty list is
        // indexed.
        EXPECT_EQ(WarningCount() + ErrorCount(), 1U);
        ASSERT_EQ(LogSink().Messages(row.level).size(), 1U);
        EXPECT_NE(LogSink().Messages(row.level)[0].find(row.message), std::string::npos)
            << LogSink().Messages(row.level)[0];
        EXPECT_FLOAT_EQ(ArmX(), 7.0F);
    }
}

using ClipContent = testing::EngineFixture;

TEST_F(ClipContent, StatesNameClipAssetsBesideTheController) {
    // The scene text names its components by type, so the Animator's type must be registered
    // before the scene is loaded.
    RegisterAnimTypes(TypeRegistry::Instance());
    const testing::TempFolder folder("pim-clips");
    const std::filesystem::path animators = folder.Path() / "data" / "animators";
    std::filesystem::create_directories(animators);
    // Only Up gets a working clip: the file for LiftBroken has bad keys, and LiftLost has no file.
    std::ofstream(animators / "Lift.json") << R"({"layers": [{"states": [
        {"name": "Up", "clip": "LiftUp"}, {"name": "Broken", "clip": "LiftBroken"},
        {"name": "Lost", "clip": "LiftLost"}]}]})";
    std::ofstream(animators / "LiftUp.json") << R"({"length": 1, "tracks": [
        {"binding": "Cabin:position.y", "curve": {"preset": "linear", "end": [1, 3]}}]})";
    // The key times run backwards. A curve built in code sorts its keys, but in a clip file the
    // order counts, and the error names keys[1].
    std::ofstream(animators / "LiftBroken.json") << R"({"tracks": [
        {"binding": "Cabin:position.y", "curve": {"keys": [[1, 0], [0, 1]]}}]})";
    const Content content(ContentSettings{folder.Path()});
    const SceneLoadResult result = LoadSceneFromText(
        R"({"objects": [{"name": "Lift", "components": [
              {"type": "engine.anim.Animator", "Controller": "Lift"}],
            "children": [{"name": "Cabin"}]}]})",
        GetEngine().Scenes().ActiveScene());
    ASSERT_EQ(result.Roots.size(), 1U);
    // Both errors are logged before the first Step, in the order of the states, so the clips are
    // loaded along with the controller.
    const std::vector<std::string> errors = LogSink().Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_NE(errors[0].find("data/animators/LiftBroken.json: tracks[0].curve: keys[1]: "),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("(binding 'Cabin:position.y')"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("state 'Lost': no clip 'LiftLost'"), std::string::npos) << errors[1];
    Step(30);  // half a second
    // No default is named, so the first state, Up, is playing, and the two failed clips do not
    // keep it from moving the cabin: 3 * 0.5 = 1.5.
    EXPECT_NEAR(result.Roots[0]->GetTransform().GetChild(0).LocalPosition().y, 1.5F, 1e-4F);
    // Still the two from loading: playing adds no errors for the states without a clip.
    EXPECT_EQ(ErrorCount(), 2U);
}

}  // namespace
}  // namespace engine
