/*
 * Drives machines that glide to the camera and back, one at a time, in a small menu room built
 * from scene text. Each test loads the room, fires a tap event whose hook calls Toggle on a
 * machine, and steps the engine in quarter-second frames. The machines' own events write notes
 * into a notebook component, and position, state and new notes are joined into short strings for
 * comparison. Types have to be registered before the room is loaded, and one frame has to pass
 * after loading so that the machines have started.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Rotation.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/FieldOfView.h"
#include "engine/render/RenderTypes.h"
#include "game/framework/FrameworkTypes.h"
#include "game/framework/LogValue.h"
#include "game/levels/DisplayableObject.h"
#include "game/levels/LevelsTypes.h"
#include "tests/game/testing/Notebook.h"

namespace Pim::Testing {
namespace {

using State = DisplayableObject::State;

// A child's taps on the machines, as scene events (a button's OnClick reaches them the same way).
class Taps : public engine::Component {
public:
    engine::EventHook<> Workshop;
    engine::EventHook<> Levels;
    PIM_REFLECTABLE(Taps);
};

// The scene text finds this component and its two hooks by these strings, so a rename here has to
// be made in Room() too.
PIM_REFLECT(Taps, "Test.Taps", .Field("Workshop", &Taps::Workshop).Field("Levels", &Taps::Levels));

// A quarter is exact in binary, so four frames add up to exactly one second and a one-second glide
// ends on its fourth frame, not a frame later through rounding.
engine::testing::EngineFixtureSettings QuarterSecondFrames() {
    engine::testing::EngineFixtureSettings settings;
    settings.FrameSeconds = 0.25;
    return settings;
}

// There is no default case, so a compiler can warn when State gains a value; until it is named
// here such a value reads "?".
const char* Name(State state) {
    switch (state) {
        case State::Out:
            return "Out";
        case State::In:
            return "In";
        case State::AnimatingIn:
            return "AnimatingIn";
        case State::AnimatingOut:
            return "AnimatingOut";
    }
    return "?";
}

// Rounds to thousandths so that float noise stays out of the compared strings: -1.49996 becomes
// -1.5. Adding 0.0F turns a negative zero into a plain one: -0.0004 rounds to -0, which would
// otherwise keep its sign.
std::string Text(float value) {
    return Utils::FormatNumber(std::round(value * 1000.0F) / 1000.0F + 0.0F);
}

// The menu room with its camera at the origin looking along +z, two machines on the floor, the
// taps and the notebook. `workshop` and `levels` are the machines' DisplayableObject fields.
std::string Room(const std::string& workshop, const std::string& levels) {
    // One event listener that calls Note with the given text. The text goes into the JSON
    // unescaped, so it must hold no quotes or backslashes.
    const auto note = [](const char* text) {
        return std::string(R"([{"Target": {"ref": "Notebook"}, "Component": "Test.Notebook", )") +
               R"("Method": "Note", "Argument": ")" + text + R"("}])";
    };
    // Both opening and closing go through Toggle; the machine's state at the moment of the tap
    // decides which it is.
    const auto tap = [](const char* machine) {
        return std::string(R"([{"Target": {"ref": "Room/)") + machine +
               R"("}, "Component": "Pim.DisplayableObject", "Method": "Toggle"}])";
    };
    // The two parameters are spliced in right after a complete field, so each must be empty or
    // begin with a comma, as LINEAR does. The workshop notes all four of its events and opens 2 m
    // from the camera; the levels machine notes just the start of its opening and keeps the
    // default distance.
    return R"({"objects": [
      {"name": "Camera", "tag": "MainCamera",
       "components": [{"type": "engine.render.Camera", "Projection": "Perspective",
                       "FieldOfView": 40}]},
      {"name": "Notebook", "components": [{"type": "Test.Notebook"}]},
      {"name": "Taps", "components": [{"type": "Test.Taps", "Workshop": )" +
           tap("Workshop") + R"(, "Levels": )" + tap("Levels") + R"(}]},
      {"name": "Room", "children": [
        {"name": "Workshop", "transform": {"position": [-2, 0, 6]},
         "components": [{"type": "Pim.DisplayableObject", "DistanceFromCamera": 2,
                         "OnAnimateInStarted": )" +
           note("workshop opens") + R"(, "OnAnimateInFinished": )" + note("workshop open") +
           R"(, "OnAnimateOutStarted": )" + note("workshop closes") +
           R"(, "OnAnimateOutFinished": )" + note("workshop closed") + workshop + R"(}]},
        {"name": "Levels", "transform": {"position": [2, 0, 6]},
         "components": [{"type": "Pim.DisplayableObject", "OnAnimateInStarted": )" +
           note("levels open") + levels + R"(}]},
        {"name": "Lookout", "transform": {"position": [0, 1, 3], "rotation": [20, 0, 0]}}
      ]}
    ]})";
}

class DisplayableObjectTest : public engine::testing::EngineFixture {
protected:
    // The loader looks components up by their registered names, so this has to happen before the
    // first Load.
    DisplayableObjectTest() : EngineFixture(QuarterSecondFrames()) {
        Utils::RegisterFrameworkTypes(engine::TypeRegistry::Instance());
        Levels::RegisterLevelsTypes(engine::TypeRegistry::Instance());
        engine::render::RegisterRenderTypes(engine::TypeRegistry::Instance());
        engine::TypeRegistry::Instance().Register<Notebook, Taps>();
    }

    // A failed ASSERT in here leaves only this helper: the failure is recorded, but the calling
    // test runs on with roots unchanged.
    void Load(const std::string& workshop, const std::string& levels = "") {
        const engine::SceneLoadResult result =
            engine::LoadSceneFromText(Room(workshop, levels), GetEngine().Scenes().ActiveScene(),
                                      engine::SceneLoadOptions{"scenes/menu.scene.json", nullptr});
        ASSERT_TRUE(result.Parsed);
        ASSERT_EQ(result.WarningCount, 0U)
            << ::testing::PrintToString(LogSink().Messages(engine::LogLevel::Warning));
        roots = result.Roots;
        Step();  // the machines start
    }

    // Every object of the room has a name of its own.
    static engine::GameObject& Object(const char* name) {
        // The name must exist in the loaded room, as the result is dereferenced. Inactive objects
        // are found as well.
        return *engine::FindByName(name, engine::IncludeInactive::Yes);
    }
    static DisplayableObject& Machine(const char* name) {
        return *Object(name).GetComponent<DisplayableObject>();
    }
    // Removes the room at once, so that a second Load in the same test does not leave two objects
    // of one name for Object() to choose from. With nothing loaded it does nothing.
    void Unload() {
        for (const engine::Ref<engine::GameObject>& root : roots) {
            if (engine::GameObject* live = root.Get()) {
                engine::DestroyImmediate(*live);
            }
        }
        roots.clear();
    }
    static engine::render::Camera& MainCamera() { return *engine::render::Camera::Main(); }
    static Taps& Hand() { return *Object("Taps").GetComponent<Taps>(); }

    // "<x> <z> <state>" of a machine.
    static std::string Line(const char* name) {
        // Height is left out: the machines start at the camera's height, so their glides show in x
        // and z alone.
        const glm::vec3 at = Object(name).GetTransform().Position();
        return Text(at.x) + " " + Text(at.z) + " " + Name(Machine(name).CurrentState());
    }
    // ", <note>" for each note the scene's events wrote since the last call.
    static std::string Notes() {
        std::string notes;
        // The exchange empties the notebook while the loop runs over the old list, so a note turns
        // up in exactly one line of a story.
        for (const std::string& note :
             std::exchange(Object("Notebook").GetComponent<Notebook>()->Notes, {})) {
            notes += ", " + note;
        }
        return notes;
    }

    // The top-level objects of the last Load. A Ref gives null once its object is gone, which
    // Unload checks for.
    std::vector<engine::Ref<engine::GameObject>> roots;
};

// A linear glide of one second, so the story reads in quarters.
constexpr const char* LINEAR = R"(, "Animation": {"Curve": {"preset": "linear"}, "Duration": 1})";

TEST_F(DisplayableObjectTest, MachinesGlideUpToTheCameraOneAtATime) {
    Load(LINEAR, LINEAR);
    std::vector<std::string> story;
    // The tap comes before the step, so each line shows the room at the end of the frame that
    // handled it.
    const auto frame = [&](auto&& tap) {
        tap();
        Step();
        story.push_back(Line("Workshop") + " | " + Line("Levels") + Notes());
    };
    const auto none = [] {};
    const auto workshop = [] { Hand().Workshop.Invoke(); };
    const auto levels = [] { Hand().Levels.Invoke(); };

    frame(workshop);  // opens: the first quarter is already applied
    frame(levels);    // another machine is moving: nothing
    frame(workshop);  // a tap while opening: nothing, the machine finishes first
    frame(none);      // one second: it snaps to 2 m in front of the camera
    frame(none);
    frame(levels);    // the workshop is open: the other machine stays put
    frame(workshop);  // closes
    frame(none);
    frame(none);
    frame(none);
    frame(levels);  // the room is quiet again: the other machine opens
    // The workshop travels from (-2, 6) to (0, 2), so a quarter of the way is 0.5 in x and 1 in z,
    // and closing retraces the same points. The levels machine drops from z 6 to 4.75 in its first
    // quarter, a whole way of 5, which puts its default open distance at 1 m.
    EXPECT_EQ(story, (std::vector<std::string>{
                         "-1.5 5 AnimatingIn | 2 6 Out, workshop opens",
                         "-1 4 AnimatingIn | 2 6 Out",
                         "-0.5 3 AnimatingIn | 2 6 Out",
                         "0 2 In | 2 6 Out, workshop open",
                         "0 2 In | 2 6 Out",
                         "0 2 In | 2 6 Out",
                         "-0.5 3 AnimatingOut | 2 6 Out, workshop closes",
                         "-1 4 AnimatingOut | 2 6 Out",
                         "-1.5 5 AnimatingOut | 2 6 Out",
                         "-2 6 Out | 2 6 Out, workshop closed",
                         "-2 6 Out | 1.5 4.75 AnimatingIn, levels open",
                     }));
    // Open, it faces the camera, upright.
    Hand().Levels.Invoke();
    // Eight frames are two seconds, well past the three quarters of a second this glide still
    // needs.
    Step(8);
    const engine::Transform& open = Object("Levels").GetTransform();
    EXPECT_NEAR(open.Forward().z, -1.0F, 1e-5F);
    EXPECT_NEAR(open.Up().y, 1.0F, 1e-5F);
}

TEST_F(DisplayableObjectTest, ACurveThatOvershootsCarriesTheMachinePastTheCameraPoseAndBack) {
    // The curve reaches 1.25 at half time, the second frame: x is -2 + 1.25 * 2 = 0.5 and z is 6 -
    // 1.25 * 4 = 1. It ends at 1, the open pose itself.
    Load(R"(, "Animation": {"Curve": {"keys": [[0, 0], [0.5, 1.25], [1, 1]]}, "Duration": 1})");
    std::vector<std::string> story;
    Hand().Workshop.Invoke();
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        story.push_back(Line("Workshop") + Notes());
    }
    EXPECT_EQ(story[1], "0.5 1 AnimatingIn") << "a quarter past the open pose, at half time";
    EXPECT_EQ(story[3], "0 2 In, workshop open");
}

TEST_F(DisplayableObjectTest, TheCameraGlidesToTheMachineAndItsAngleOfViewFollows) {
    struct Row {
        const char* name;
        const char* fields;
        glm::vec3 openAt;
        glm::vec3 openForward;
    };
    // The first row has no target, so the camera goes 2 m out along the machine's forward axis,
    // from z 6 to z 8, and turns round to look back at it. The second takes over the lookout's
    // position and rotation.
    const Row rows[] = {
        {"in front of the machine", R"(, "DistanceFromCamera": 2)", {-2, 0, 8}, {0, 0, -1}},
        {"at the lookout",
         R"(, "CameraTarget": {"ref": "Room/Lookout"})",
         {0, 1, 3},
         engine::math::FromEulerDegrees({20, 0, 0}) * engine::math::AXIS_FORWARD},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Unload();
        Load(std::string(LINEAR) +
             R"(, "AnimateCameraInsteadOfObject": true, "AnimateCameraFOV": true)" + row.fields);
        // Read from the camera, not written as a number, because the scene gives a different
        // angle, 40, and the horizontal one is derived from it.
        const float startFov = engine::render::HorizontalFieldOfView(MainCamera());
        Hand().Workshop.Invoke();
        Step(2);
        EXPECT_NEAR(engine::render::HorizontalFieldOfView(MainCamera()),
                    startFov + (35.0F - startFov) * 0.5F, 1e-3F)
            << "half way at half time";
        Step(2);
        ASSERT_EQ(Machine("Workshop").CurrentState(), State::In);
        const engine::Transform& eye = MainCamera().GetTransform();
        EXPECT_NEAR(glm::distance(eye.Position(), row.openAt), 0.0F, 1e-4F);
        EXPECT_NEAR(glm::distance(eye.Forward(), row.openForward), 0.0F, 1e-4F);
        EXPECT_NEAR(engine::render::HorizontalFieldOfView(MainCamera()), 35.0F, 1e-3F);
        // The notes are read once after all four frames, so both the start and the end event stand
        // in this one line.
        EXPECT_EQ(Line("Workshop") + Notes(), "-2 6 In, workshop opens, workshop open")
            << "the machine itself stays where it is";

        // Closing has to bring back the camera's own starting pose and angle, not merely move it
        // away from the machine.
        Hand().Workshop.Invoke();
        Step(4);
        EXPECT_EQ(Machine("Workshop").CurrentState(), State::Out);
        EXPECT_NEAR(glm::length(eye.Position()), 0.0F, 1e-5F);
        EXPECT_NEAR(eye.Forward().z, 1.0F, 1e-5F);
        EXPECT_NEAR(engine::render::HorizontalFieldOfView(MainCamera()), startFov, 1e-3F);
    }
}

TEST_F(DisplayableObjectTest, ADisabledMachineNeitherMovesNorBlocksAndOneCutShortEndsItsMove) {
    Load(LINEAR, LINEAR);
    Machine("Levels").SetEnabled(false);
    Hand().Levels.Invoke();
    Step();
    EXPECT_EQ(Line("Levels"), "2 6 Out") << "a disabled machine does not open";

    Hand().Workshop.Invoke();
    Step();
    Machine("Workshop").SetEnabled(false);  // half a second into its glide
    Step();
    EXPECT_EQ(Line("Workshop") + Notes(), "0 2 In, workshop opens")
        << "finished without its end events";
    // Both machines are disabled by now, so the list is empty, and the workshop does not count as
    // active although its state is still In.
    EXPECT_TRUE(DisplayableObject::Instances().empty());
    EXPECT_FALSE(DisplayableObject::AnyDisplayableObjectActive());

    Machine("Levels").SetEnabled(true);
    Hand().Levels.Invoke();
    Step();
    EXPECT_EQ(Machine("Levels").CurrentState(), State::AnimatingIn)
        << "the workshop, though open, is disabled and blocks nothing";
    Hand().Workshop.Invoke();
    Step();
    EXPECT_EQ(Machine("Workshop").CurrentState(), State::In) << "a disabled machine cannot close";
}

TEST_F(DisplayableObjectTest, WithoutAMainCameraNothingOpens) {
    Load(LINEAR);
    Object("Camera").SetActive(false);
    Hand().Workshop.Invoke();
    Step();
    EXPECT_EQ(Machine("Workshop").CurrentState(), State::Out);
    // Load has already checked that the room loads without warnings, so this list holds what the
    // tap caused: a single warning, with the machine left where it was.
    EXPECT_EQ(LogSink().Messages(engine::LogLevel::Warning),
              (std::vector<std::string>{
                  "[Workshop:Pim.DisplayableObject] No main camera to open towards"}));
}

}  // namespace
}  // namespace Pim::Testing
