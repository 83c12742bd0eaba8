/*
 * Runs the paint wheel in a generated workshop scene: scrolling its list, dragging paint off its
 * swatches and dropping it on or away from a robot. The constructor prepares types, template
 * files, content and a recording audio service; a test then loads the scene, enables the wheel's
 * input and steps frames. Finger calls such as Down, Move, Hold and Up come from WorkshopFixture,
 * while ScrollTo moves the list without a finger. Results are read from the test components Part
 * and Bench, the swatches and the recorded sounds.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/content/Content.h"
#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioTypes.h"
#include "game/paint/ColorWheel.h"
#include "game/paint/IPaintBench.h"
#include "game/paint/PaintSwatch.h"
#include "game/paint/PaintTypes.h"
#include "game/paint/SpawnedPaint.h"
#include "tests/game/workshop/WorkshopFixture.h"

namespace Pim::Testing {
namespace {

// A robot part that takes paint.
class Part : public engine::Component, public IPaintable {
public:
    // Empty until the first SetColor, so a test can tell an unpainted part from one painted in any
    // colour.
    std::optional<engine::Color> Painted;
    void SetColor(const engine::Color& color) override { Painted = color; }
    PIM_REFLECTABLE(Part);
};
PIM_REFLECT(Part, "Test.Part");

// The workshop's build manager as painting sees it: the robot, its parts, the drag plane.
class Bench : public engine::Component, public IPaintBench {
public:
    engine::Ref<engine::Transform> DragPlane;
    engine::Ref<engine::Transform> Robot;
    std::vector<engine::Ref<Part>> Parts;
    // In world units, and left at this default by the scenes here. Drops at (-2, 1.2) and (-2, -1)
    // lie 1.2 and 1 from the robot's origin at (-2, 0) and paint a part; one at (1, -3) lies about
    // 4.2 away and falls.
    float Reach = 2.0F;
    std::string Effect;
    // Holds the last value given to SetRotatorInputEnabled: the tests expect false while paint is
    // dragged and true again after the drop.
    bool RotatorOn = true;

    engine::Transform* PaintDragPlane() override { return DragPlane.Get(); }
    float PaintDragSmoothTime() const override { return 0.05F; }
    float PaintReach() const override { return Reach; }
    // Gives no value when the robot reference resolves to nothing.
    std::optional<glm::vec3> RobotOrigin() const override {
        if (const engine::Transform* robot = Robot.Get()) {
            return robot->Position();
        }
        return std::nullopt;
    }
    // Compares distances on the screen rather than in the world, so depth plays no part. For a
    // drop at (-2, 1.2) the head at (-2, 1) is 0.2 x 72 = 14.4 pixels away and the legs at (-2,
    // -1) are 158.4, so the head wins. There is no distance limit here: with any parts listed, the
    // nearest is returned however far it is. Needs a main camera and part references that resolve.
    IPaintable* ClosestPart(const glm::vec3& world) override {
        const engine::render::Camera& camera = *engine::render::Camera::Main();
        const glm::vec2 at(camera.WorldToScreenPoint(world));
        Part* closest = nullptr;
        // Larger than any distance on the screen, so the first part is taken; a later one must be
        // strictly nearer, which leaves a tie with the earlier part.
        float best = 1e30F;
        for (const engine::Ref<Part>& part : Parts) {
            const glm::vec2 there(camera.WorldToScreenPoint(part->GetTransform().Position()));
            const float distance = glm::distance(at, there);
            if (distance < best) {
                best = distance;
                closest = part.Get();
            }
        }
        return closest;
    }
    void SetRotatorInputEnabled(bool enabled) override { RotatorOn = enabled; }
    std::string PaintParticleEffect() const override { return Effect; }
    PIM_REFLECTABLE(Bench);
};
PIM_REFLECT(Bench, "Test.Bench",
            .Field("DragPlane", &Bench::DragPlane)
                .Field("Robot", &Bench::Robot)
                .Field("Parts", &Bench::Parts)
                .Field("Reach", &Bench::Reach)
                .Field("Effect", &Bench::Effect));

// Saved by the constructor as the template that the swatches name in "SpawnObject". Each sound has
// its own group, so the recorded names tell dragging (Slosh), placing on a part (Splat) and
// falling (Plop) apart.
constexpr const char* BLOB = R"({"name": "Blob", "components": [
    {"type": "engine.render.MeshFilter", "Model": "models/box.obj"},
    {"type": "engine.render.MeshRenderer"},
    {"type": "Pim.SpawnedPaint",
     "LoopDragSound": {"SoundGroups": [{"SoundGroup": "Slosh"}]},
     "ColorPlaceSound": {"SoundGroups": [{"SoundGroup": "Splat"}]},
     "ColorDropSound": {"SoundGroups": [{"SoundGroup": "Plop"}]}}]})";

// The wav files named here are not created in the test folder; the recording backend only notes
// what it is asked to do.
constexpr const char* SOUNDS = R"({"groups": {
    "Slosh": {"variations": [{"file": "sounds/slosh.wav"}]},
    "Splat": {"variations": [{"file": "sounds/splat.wav"}]},
    "Plop": {"variations": [{"file": "sounds/plop.wav"}]},
    "Hum": {"variations": [{"file": "sounds/hum.wav"}]}}})";

// One swatch at world (3, y), in a column on the right.
std::string Swatch(int index, float y, const std::string& fields) {
    // The parents, Bench and Wheel, have no transform of their own, so the local position is also
    // the world position. Extra fields go inside the PaintSwatch component and must begin with a
    // comma.
    return R"({"name": "S)" + std::to_string(index) + R"(", "transform": {"position": [3, )" +
           std::to_string(y) + R"(, 0], "scale": [0.8, 0.8, 0.8]},
       "components": [{"type": "engine.render.MeshFilter", "Model": "models/box.obj"},
                      {"type": "engine.render.MeshRenderer"},
                      {"type": "Pim.PaintSwatch", "SpawnObject": "Blob",
                       "ScrollRect": {"ref": "Canvas/WheelList:engine.ui.ScrollView"})" +
           fields + "}]}";
}

// The side-on camera of the workshop fixtures (72 pixels a unit, the origin at the screen's
// middle), the wheel's invisible list on the right of the screen (200 x 300 pixels, so 100
// pixels an entry), a bench with a robot of two parts at (-2, 0), the wheel and four swatches.
std::string Workshop(int colors, const std::string& swatch = "", const std::string& bench = "",
                     const std::string& wheel = "") {
    // Every colour has to be different, because Shown identifies a palette index by its colour.
    // Even entries start with FF, odd ones with 00, and the last two digits count up from 10:
    // entry 0 is #FF8010, entry 1 is #008011, entry 7 is #008017. The count must stay two digits
    // long, which holds for up to 90 colours.
    std::string palette;
    for (int i = 0; i < colors; ++i) {
        palette += std::string(i == 0 ? "" : ", ") + "\"#" + (i % 2 == 0 ? "FF" : "00") + "80" +
                   std::to_string(10 + i) + "\"";
    }
    // With anchors and pivot at the corner, the list covers x 1000 to 1200 and y 100 to 400. The
    // swatches' centres are at x = 640 + 72 x 3 = 856, left of it, so pressing one does not land
    // on the list. The bench and wheel texts are inserted inside their components and must begin
    // with a comma.
    return R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "engine.render.Camera", "OrthographicSize": 5}]},
      {"name": "EventSystem", "components": [{"type": "engine.ui.EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "engine.ui.Canvas"}], "children": [
        {"name": "WheelList", "components": [
           {"type": "engine.ui.RectTransform", "AnchorMin": [0, 0], "AnchorMax": [0, 0],
            "Pivot": [0, 0], "AnchoredPosition": [1000, 100], "SizeDelta": [200, 300]},
           {"type": "engine.ui.Image", "Color": "#FFFFFF00"},
           {"type": "engine.ui.ScrollView", "Horizontal": false,
            "Content": {"ref": "Canvas/WheelList/Content"}}],
         "children": [{"name": "Content", "components": [{"type": "engine.ui.RectTransform"}]}]}
      ]},
      {"name": "Bench", "components": [{"type": "Test.Bench", "DragPlane": {"ref": "Bench/Plane"},
         "Robot": {"ref": "Bench/Robot"},
         "Parts": [{"ref": "Bench/Robot/Head:Test.Part"}, {"ref": "Bench/Robot/Legs:Test.Part"}])" +
           bench + R"(}],
       "children": [
        {"name": "Plane"},
        {"name": "Robot", "transform": {"position": [-2, 0, 0]}, "children": [
          {"name": "Head", "transform": {"position": [0, 1, 0]}, "components": [{"type": "Test.Part"}]},
          {"name": "Legs", "transform": {"position": [0, -1, 0]}, "components": [{"type": "Test.Part"}]}]},
        {"name": "Wheel", "components": [{"type": "Pim.ColorWheel",
           "WheelModel": {"ref": "Bench/Wheel/Model"},
           "WheelScrollRect": {"ref": "Canvas/WheelList:engine.ui.ScrollView"},
           "Swatches": [{"ref": "Bench/Wheel/S0:Pim.PaintSwatch"}, {"ref": "Bench/Wheel/S1:Pim.PaintSwatch"},
                        {"ref": "Bench/Wheel/S2:Pim.PaintSwatch"}, {"ref": "Bench/Wheel/S3:Pim.PaintSwatch"}],
           "Colors": [)" +
           palette + "]" + wheel + R"(}],
         "children": [{"name": "Model"}, )" +
           Swatch(0, 1.5F, swatch) + ", " + Swatch(1, 0.5F, swatch) + ", " +
           Swatch(2, -0.5F, swatch) + ", " + Swatch(3, -1.5F, swatch) + R"(]}
      ]}
    ]})";
}

// Screen position of a world point on the camera's plane: swatch 0 at (3, 1.5) comes out at (856,
// 468).
glm::vec2 Over(float x, float y) {
    return {640.0F + 72.0F * x, 360.0F + 72.0F * y};
}

class PaintWheelTest : public WorkshopFixture {
protected:
    // The model and template files are in place before the Content is built over the folder.
    // Copying a file does not create its directory and fails if the target exists, so this relies
    // on a fresh folder.
    PaintWheelTest() {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        engine::particles::RegisterParticleTypes(types);
        RegisterPaintTypes(types);
        Audio::RegisterAudioTypes(types);
        types.Register<Part, Bench>();
        std::filesystem::create_directories(folder.Path() / "models");
        std::filesystem::copy_file(std::filesystem::path(PIM_CONTENT_ROOT) / "models/box.obj",
                                   folder.Path() / "models/box.obj");
        std::filesystem::create_directories(folder.Path() / "templates");
        std::ofstream(folder.Path() / "templates/Blob.template.json") << BLOB;
        std::ofstream(folder.Path() / "templates/Splash.template.json")
            << R"({"name": "Splash", "children": [{"name": "Drops", "components": [
                   {"type": "engine.particles.ParticleSystem"}]}]})";
        content.emplace(engine::ContentSettings{folder.Path()});
        auto made = std::make_unique<engine::audio::RecordingAudioBackend>();
        // Taken before the backend is moved into the service, since `made` is null afterwards. The
        // service then owns the backend, and this pointer is valid for as long as the service
        // lives.
        backend = made.get();
        audio = std::make_unique<engine::audio::AudioService>(
            std::move(made), engine::audio::SoundLibrary::FromJsonText(SOUNDS));
        audio->AttachTo(GetEngine());
        audioInstalled.emplace(*audio);
    }
    void TearDown() override {
        WorkshopFixture::TearDown();
        // The current paint is static and would outlast the test, so it is reset for a test that
        // ends with paint still in hand.
        SpawnedPaint::SetCurrent(nullptr);
    }

    // Input is switched on explicitly and a frame runs, so that the swatches and the list are
    // ready for a finger. A test that needs extra wheel fields calls Load itself and has to do the
    // same.
    void LoadWorkshop(int colors, const std::string& swatch = "", const std::string& bench = "") {
        Load(Workshop(colors, swatch, bench));
        Wheel().SetInputEnabled(true);
        Step();
    }
    static ColorWheel& Wheel() { return *Object("Wheel").GetComponent<ColorWheel>(); }
    static PaintSwatch& SwatchAt(int index) {
        return *Object(("S" + std::to_string(index)).c_str()).GetComponent<PaintSwatch>();
    }
    static engine::ui::ScrollView& List() {
        return *Object("WheelList").GetComponent<engine::ui::ScrollView>();
    }
    // Scrolls the list by `entries` entries of 100 pixels from its top, then a frame runs.
    void ScrollTo(float entries) {
        // Sets an absolute offset from the top, not a step from the current one. The 100 pixels
        // hold for the 300-pixel viewport with three entries in it; a viewport of another height
        // needs its own offset.
        List().Content->AnchoredPosition.y = 100.0F * entries;
        Step();
    }
    // "<swatch>:<colour>" for each swatch that shows, colours by their palette index.
    std::string Shown(int colors) {
        // Goes through the swatches in order, so the text is sorted by swatch and not by colour.
        // Disabled swatches are left out, and one whose colour is not in the palette leaves no
        // trace either.
        std::string shown;
        for (int s = 0; s < 4; ++s) {
            if (SwatchAt(s).Disabled) {
                continue;
            }
            const engine::Color color = SwatchAt(s).Color();
            for (int c = 0; c < colors; ++c) {
                if (color == Wheel().Colors[static_cast<std::size_t>(c)]) {
                    shown +=
                        (shown.empty() ? "" : " ") + std::to_string(s) + ":" + std::to_string(c);
                }
            }
        }
        return shown;
    }
    // Keeps the order of the Play records and drops the other actions, such as volume changes, so
    // a looping sound appears once per start.
    std::vector<std::string> Played() const {
        std::vector<std::string> played;
        for (const engine::audio::AudioRecord& record : backend->Records()) {
            if (record.Action == engine::audio::AudioAction::Play) {
                played.push_back(record.Group);
            }
        }
        return played;
    }
    // Counts the paints themselves, because Current names one at most and would not reveal a
    // second.
    static std::size_t Blobs() { return engine::FindObjectsOfType<SpawnedPaint>().size(); }
    // One frame's step of 8 pixels at `degrees` counter-clockwise from rightwards.
    static glm::vec2 Heading(float degrees) {
        // Six such steps travel 48 pixels. At 65 degrees one step is about (3.4, 7.3).
        const float radians = degrees * std::numbers::pi_v<float> / 180.0F;
        return {8.0F * std::cos(radians), 8.0F * std::sin(radians)};
    }

    engine::testing::TempFolder folder{"pim-paint-wheel"};
    std::optional<engine::Content> content;
    // Not owned; the audio service holds the backend.
    engine::audio::RecordingAudioBackend* backend = nullptr;
    std::unique_ptr<engine::audio::AudioService> audio;
    // Declared after the service, so it is destroyed first and the service is uninstalled while it
    // still exists.
    std::optional<engine::ServiceInstall<engine::audio::AudioService>> audioInstalled;
};

TEST_F(PaintWheelTest, TheSwatchesShowTheColoursAroundTheScrollPosition) {
    LoadWorkshop(8);
    ASSERT_EQ(WarningCount(), 0U) << LogSink().Messages(engine::LogLevel::Warning).front();
    const engine::Transform& entries = List().Content->GetTransform();
    // One entry per palette colour, each named after its index.
    ASSERT_EQ(entries.ChildCount(), 8U);
    EXPECT_EQ(entries.GetChild(5).GetGameObject().Name(), "Swatch 5");

    struct Case {
        float entries;  // scrolled from the top
        int centre;
        const char* shown;
    };
    // 3 per viewport: colours c - 2 .. c + 1; four swatches take colour j on swatch j % 4.
    const Case cases[] = {
        {0.0F, 0, "0:0 1:1"},         {1.0F, 1, "0:0 1:1 2:2"},     {3.0F, 3, "1:1 2:2 3:3 0:4"},
        {4.4F, 4, "2:2 3:3 0:4 1:5"}, {4.6F, 5, "3:3 0:4 1:5 2:6"}, {7.0F, 7, "1:5 2:6 3:7"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.entries);
        ScrollTo(row.entries);
        // The centre is the nearest entry, so 4.4 gives 4 and 4.6 gives 5, whereas the angle
        // follows the scroll without rounding: 4.6 entries are 207 degrees.
        EXPECT_EQ(Wheel().CentreEntry(), row.centre);
        EXPECT_NEAR(Wheel().Angle(), 45.0F * row.entries, 1e-3F) << "45 degrees an entry";
    }
    ScrollTo(4.6F);
    // The centre is 5, so colours 3 to 6 are out: 4, 5 and 6 go to swatches 0, 1 and 2, and 3
    // stays on swatch 3.
    EXPECT_EQ(Shown(8), "0:4 1:5 2:6 3:3");
    const glm::quat turned = Object("Model").GetTransform().LocalRotation();
    // The angle of a quaternion runs up to 360 degrees, so 207 can be read directly. The negated
    // quaternion is the same rotation but would read 153.
    EXPECT_NEAR(glm::degrees(glm::angle(turned)), 45.0F * 4.6F, 0.01F);
}

// The palette does not wrap around. At centre 0 the range is -2 to 1, of which colours 0 and 1
// exist, so swatches 2 and 3 have nothing to show. At centre 3 the range is 1 to 4 and all four
// are in use.
TEST_F(PaintWheelTest, SixColoursAtTheTopShowTwoAndTheOthersHide) {
    LoadWorkshop(6);
    ScrollTo(0.0F);
    EXPECT_EQ(Shown(6), "0:0 1:1");
    EXPECT_FALSE(Object("S2").GetComponent<engine::render::Renderer>()->Enabled());
    ScrollTo(3.0F);
    EXPECT_EQ(Shown(6), "0:4 1:1 2:2 3:3");
    Step();  // a swatch shows or hides in the frame after the wheel assigns it
    EXPECT_TRUE(Object("S2").GetComponent<engine::render::Renderer>()->Enabled());
}

TEST_F(PaintWheelTest, ASwipeInTheSpawnDirectionPaintsThePartUnderTheDrop) {
    LoadWorkshop(6);
    Down(Over(3.0F, 1.5F));  // on swatch 0, colour 0
    // The spawn direction is 45 degrees. This swipe is 20 off and still spawns, while the test
    // further down goes 40 off and scrolls, so the cone's edge lies between the two.
    Move(Heading(45.0F + 20.0F), 6);
    ASSERT_NE(SpawnedPaint::Current(), nullptr) << "20 degrees off the spawn direction";
    EXPECT_EQ(SwatchAt(0).Mode(), PaintSwatch::DragMode::Spawn);
    EXPECT_FALSE(Object("Bench").GetComponent<Bench>()->RotatorOn);
    EXPECT_EQ(SpawnedPaint::Current()->Color(), Wheel().Colors[0]);

    // Over the robot's head, past the legs' side of the screen, and hold there: no new paint
    // from the swatches it crosses.
    Move((Over(-2.0F, 1.2F) - finger) / 10.0F, 10);
    // A frame is 0.05 seconds, so this waits 1.5 seconds, many times the bench's smoothing time of
    // 0.05, and the paint that trails the finger can settle before the drop.
    Hold(30);
    EXPECT_EQ(Blobs(), 1U);
    Up();
    auto& bench = *Object("Bench").GetComponent<Bench>();
    EXPECT_EQ(Object("Head").GetComponent<Part>()->Painted, Wheel().Colors[0]);
    EXPECT_FALSE(Object("Legs").GetComponent<Part>()->Painted.has_value());
    EXPECT_TRUE(bench.RotatorOn);
    EXPECT_EQ(Played(), (std::vector<std::string>{"Slosh", "Splat"}));
    // The placed paint is gone after a further frame, so the count is checked after this step.
    Step();
    EXPECT_EQ(Blobs(), 0U);
    EXPECT_EQ(SpawnedPaint::Current(), nullptr);
}

// ClosestPart would still offer the legs here, so it is the distance to the robot's origin, about
// 4.2 against a reach of 2, that keeps the parts unpainted.
TEST_F(PaintWheelTest, PaintDroppedFarFromTheRobotFallsWithItsOwnSound) {
    LoadWorkshop(6);
    Down(Over(3.0F, 0.5F));  // swatch 1, colour 1
    Move(Heading(45.0F), 6);
    ASSERT_NE(SpawnedPaint::Current(), nullptr);
    // Splits the way left into ten equal frames that end on the target. From about (890, 430) to
    // (712, 144) that is roughly (-18, -29) pixels a frame.
    Move((Over(1.0F, -3.0F) - finger) / 10.0F, 10);
    Hold(30);
    Up();
    EXPECT_FALSE(Object("Head").GetComponent<Part>()->Painted.has_value());
    EXPECT_FALSE(Object("Legs").GetComponent<Part>()->Painted.has_value());
    EXPECT_EQ(Played(), (std::vector<std::string>{"Slosh", "Plop"}));
}

TEST_F(PaintWheelTest, ASwipeOutsideTheConeTurnsTheWheelInstead) {
    LoadWorkshop(6);
    Down(Over(3.0F, 1.5F));
    Move(Heading(45.0F + 40.0F), 6);
    EXPECT_EQ(SpawnedPaint::Current(), nullptr);
    EXPECT_EQ(SwatchAt(0).Mode(), PaintSwatch::DragMode::Scroll);
    Up();
}

// The spawn falls between frame 19, at 0.95 seconds, and frame 21, at 1.05. Until then the swatch
// reports Scroll, so the mode alone does not show that a hold is under way.
TEST_F(PaintWheelTest, HoldingASwatchStillSpawnsPaintAfterTheHoldDuration) {
    LoadWorkshop(6);
    Down(Over(3.0F, 1.5F));
    Hold(19);  // 0.95 s
    EXPECT_EQ(SpawnedPaint::Current(), nullptr);
    EXPECT_EQ(SwatchAt(0).Mode(), PaintSwatch::DragMode::Scroll) << "a still finger is a hold";
    Hold(2);
    EXPECT_NE(SpawnedPaint::Current(), nullptr);
    Up();

    // Moving 0.2 pixels during the hold cancels it.
    Step();
    Down(Over(3.0F, 1.5F));
    // The finger stays down for 29 frames in all, 1.45 seconds, which would be long enough to
    // spawn had the small move not come in between.
    Hold(8);
    Move({0.0F, 0.2F});
    Hold(20);
    EXPECT_EQ(Blobs(), 0U);
    Up();
}

// LoadWorkshop has just switched the input on, so this checks turning it off again. The 30 held
// frames would be enough to spawn paint otherwise.
TEST_F(PaintWheelTest, WithTheWheelsInputOffTheSwatchesTakeNoTouch) {
    LoadWorkshop(6);
    Wheel().SetInputEnabled(false);
    EXPECT_FALSE(List().Vertical);
    Down(Over(3.0F, 1.5F));
    Hold(30);
    EXPECT_EQ(Blobs(), 0U);
    Up();
}

TEST_F(PaintWheelTest, ThePaintsEffectSplashesInThePaintsColour) {
    LoadWorkshop(6, "", R"(, "Effect": "Splash")");
    Down(Over(3.0F, 0.5F));  // swatch 1, colour 1
    Move(Heading(45.0F), 6);
    Move((Over(-2.0F, -1.0F) - finger) / 10.0F, 10);
    Hold(30);
    Up();
    EXPECT_EQ(Object("Legs").GetComponent<Part>()->Painted, Wheel().Colors[1]);
    // The workshop scene has no particle system of its own, so the one found belongs to the Splash
    // template.
    auto* drops = engine::FindObjectOfType<engine::particles::ParticleSystem>();
    ASSERT_NE(drops, nullptr);
    // The start colour is a range; both ends must be the paint's colour for every drop to have it.
    EXPECT_EQ(drops->StartColor.Min, Wheel().Colors[1]);
    EXPECT_EQ(drops->StartColor.Max, Wheel().Colors[1]);
    const glm::vec3 splash = drops->GetTransform().Position();
    EXPECT_NEAR(splash.x, -2.0F, 0.1F);
    EXPECT_NEAR(splash.y, -1.0F, 0.1F);
}

// The wheel's sound is an extra field, which LoadWorkshop does not accept, so the scene is loaded
// and its input enabled here.
TEST_F(PaintWheelTest, TurningTheWheelPlaysItsSoundLouderTheFasterItTurns) {
    Load(Workshop(8, "", "", R"(, "WheelSound": {"SoundGroups": [{"SoundGroup": "Hum"}]})"));
    Wheel().SetInputEnabled(true);
    Step(5);
    // The latest volume of the Hum group, whether it came with the start of the sound or with a
    // later change; 0 if there is no such record.
    const auto volumeNow = [this] {
        float last = 0.0F;
        for (const engine::audio::AudioRecord& record : backend->Records()) {
            if (record.Group == "Hum" && (record.Action == engine::audio::AudioAction::Play ||
                                          record.Action == engine::audio::AudioAction::Volume)) {
                last = record.Value;
            }
        }
        return last;
    };
    EXPECT_NEAR(volumeNow(), 0.0F, 1e-4F) << "a wheel at rest is silent";
    for (int frame = 1; frame <= 10; ++frame) {
        // 0.2 entries x 45 degrees gives the 9 degrees, and ten frames turn the wheel by 90 in
        // total.
        ScrollTo(0.2F * static_cast<float>(frame));  // 9 degrees a frame
    }
    const float turning = volumeNow();
    EXPECT_GT(turning, 0.3F);
    EXPECT_LT(turning, 0.9F) << "9 degrees x 0.1, smoothed, approaches 0.9";
    Step(20);
    EXPECT_LT(volumeNow(), turning / 4.0F) << "and fades once it stops";
}

// Three entries fill the viewport, so 600 pixels make each one 200 high. The count must still be
// 8, with no old entries left beside the new ones.
TEST_F(PaintWheelTest, ATallerViewportRebuildsTheEntriesToItsHeight) {
    LoadWorkshop(8);
    Object("WheelList").GetComponent<engine::ui::RectTransform>()->SizeDelta.y = 600.0F;
    Step();
    const engine::Transform& entries = List().Content->GetTransform();
    ASSERT_EQ(entries.ChildCount(), 8U);
    EXPECT_FLOAT_EQ(
        entries.GetChild(0).GetGameObject().GetComponent<engine::ui::RectTransform>()->SizeDelta.y,
        200.0F);
    // Set by hand because ScrollTo counts in entries of 100 pixels. At the new height 200 pixels
    // are one entry, or 45 degrees; at the old height they would be two, or 90.
    List().Content->AnchoredPosition.y = 200.0F;
    Step();
    EXPECT_NEAR(Wheel().Angle(), 45.0F, 1e-3F);
    EXPECT_EQ(Wheel().CentreEntry(), 1);
}

TEST_F(PaintWheelTest, DebugRenderingShowsEachEntryWithItsNumber) {
    Load(Workshop(3, "", "", R"(, "DebugRenderScrollRect": true)"));
    // Entries count from zero, so the third of the three carries the label "2".
    const engine::Transform& entry = List().Content->GetTransform().GetChild(2);
    const engine::Transform* panel = entry.Find("Panel");
    const engine::Transform* label = entry.Find("Label");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(panel->GetGameObject().GetComponent<engine::ui::Image>()->Tint,
              engine::Color(1.0F, 1.0F, 1.0F, 0.75F));
    EXPECT_EQ(panel->GetGameObject().GetComponent<engine::ui::RectTransform>()->SizeDelta,
              glm::vec2(-10.0F, -10.0F));
    EXPECT_EQ(label->GetGameObject().GetComponent<engine::ui::Text>()->Value, "2");
    EXPECT_FALSE(panel->GetGameObject().GetComponent<engine::ui::Image>()->RaycastTarget)
        << "the list under it still takes the finger";
}

}  // namespace
}  // namespace Pim::Testing
