#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "app/HeadlessRun.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"

namespace pim::app {
namespace {

// Writes down, in pixels, where each finger went down, as game code reads the input service.
class TouchRecorder : public engine::Component {
public:
    PIM_REFLECTABLE(TouchRecorder);
    static inline std::vector<glm::vec2> Began;

protected:
    void Update() override {
        for (const engine::input::Touch& touch : engine::input::Input::Current().Touches()) {
            if (touch.Phase == engine::input::TouchPhase::Began) {
                Began.push_back(touch.Position);
            }
        }
    }
};

PIM_REFLECT(TouchRecorder, "Test.TouchRecorder");

// Writes down the frames in which the render system drew it (that is, drew the scene).
class DrawRecorder : public engine::render::Renderer {
public:
    PIM_REFLECTABLE(DrawRecorder);
    static inline std::vector<std::uint64_t> Frames;

    void Draw(engine::render::DrawContext&) override {
        Frames.push_back(engine::Engine::Current().Time().FrameCount());
    }
};

PIM_REFLECT(DrawRecorder, "Test.DrawRecorder", .Base<engine::render::Renderer>());

// Counts the presses of the buttons wired to it.
class PressRecorder : public engine::Component {
public:
    PIM_REFLECTABLE(PressRecorder);
    static inline int Presses = 0;

    void Pressed() { ++Presses; }
};

PIM_REFLECT(PressRecorder, "Test.PressRecorder", .Method("Pressed", &PressRecorder::Pressed));

// Width and height from a PNG file's header; {0, 0} when the file is not a PNG.
std::array<std::uint32_t, 2> PngSize(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 24> header{};
    file.read(reinterpret_cast<char*>(header.data()), header.size());
    const std::array<unsigned char, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!file || !std::equal(signature.begin(), signature.end(), header.begin())) {
        return {0, 0};
    }
    const auto word = [&](const int at) {
        return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
               (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
    };
    return {word(16), word(20)};
}

class ScriptRun : public ::testing::Test {
protected:
    ScriptRun() {
        engine::TypeRegistry::Instance().Register<TouchRecorder>();
        engine::TypeRegistry::Instance().Register<DrawRecorder>();
        engine::TypeRegistry::Instance().Register<PressRecorder>();
        TouchRecorder::Began.clear();
        DrawRecorder::Frames.clear();
        PressRecorder::Presses = 0;
        // A camera looking at a renderer that notes when it is drawn, and a canvas laid out for
        // half the frame's size (so it is scaled by 2) with one button, centred 200 canvas units
        // right of and 100 above the middle of the screen, 80 x 60 units: on the 1280 x 720
        // frame it covers pixels 960..1120 across and 500..620 up.
        Write("content/scenes/board.scene.json", R"({"objects": [
            {"name": "Recorder", "components": [{"type": "Test.TouchRecorder"}]},
            {"name": "Camera", "transform": {"position": [0, 0, -10]},
             "components": [{"type": "engine.render.Camera"}]},
            {"name": "Drawn", "components": [{"type": "Test.DrawRecorder"}]},
            {"name": "EventSystem", "components": [{"type": "engine.ui.EventSystem"}]},
            {"name": "Presses", "components": [{"type": "Test.PressRecorder"}]},
            {"name": "Canvas",
             "components": [{"type": "engine.ui.Canvas", "ReferenceResolution": [640, 360]}],
             "children": [{"name": "Button", "components": [
                 {"type": "engine.ui.RectTransform", "AnchorMin": [0.5, 0.5],
                  "AnchorMax": [0.5, 0.5], "AnchoredPosition": [200, 100], "SizeDelta": [80, 60]},
                 {"type": "engine.ui.Image", "Color": "#4FA3E0"},
                 {"type": "engine.ui.Button", "OnClick": [{"Target": {"ref": "Presses"},
                     "Component": "Test.PressRecorder", "Method": "Pressed"}]}]}]}]})");
    }

    void Write(const std::string& relative, const std::string& text) {
        const auto path = folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    AppOptions Options() const {
        AppOptions options;
        options.Headless = true;
        options.ContentDir = (folder / "content").string();
        options.DataDir = (folder / "data").string();
        options.Scene = "board";
        return options;
    }

    int Run(const AppOptions& options) { return RunHeadless(options, out, errors); }

    const engine::testing::TempFolder folder{"pim-script-run"};
    std::ostringstream out;
    std::ostringstream errors;
};

// Normalised taps land on the 1280 x 720 frame in pixels, and the screenshot step is a PNG of
// that size named after the step.
TEST_F(ScriptRun, PlaysTheScriptAndSavesItsScreenshotStep) {
    Write("tour.json", R"([{"at": 0.1, "tap": [0.25, 0.5]},
                          {"at": 0.2, "tap": [100, 50], "units": "px"},
                          {"at": 0.3, "screenshot": "the board"}])");
    AppOptions options = Options();
    options.ScriptFile = (folder / "tour.json").string();
    options.ScreenshotDir = (folder / "shots").string();
    ASSERT_EQ(Run(options), 0) << errors.str();

    ASSERT_EQ(TouchRecorder::Began.size(), 2U);
    EXPECT_EQ(TouchRecorder::Began[0], glm::vec2(320.0F, 360.0F));
    EXPECT_EQ(TouchRecorder::Began[1], glm::vec2(100.0F, 50.0F));
    const auto size = PngSize(folder / "shots" / "the_board.png");
    EXPECT_EQ(size[0], 1280U);
    EXPECT_EQ(size[1], 720U);
    EXPECT_NE(out.str().find("saved 1 screenshots in"), std::string::npos) << out.str();
}

// --size draws frames of another shape, and normalised taps follow it: here a phone held upright.
TEST_F(ScriptRun, TheSizeOptionSetsTheFrameTheScriptPlaysOn) {
    Write("upright.json", R"([{"at": 0.1, "tap": [0.25, 0.5]},
                             {"at": 0.2, "screenshot": "upright"}])");
    AppOptions options = Options();
    options.Size = glm::ivec2(720, 1280);
    options.ScriptFile = (folder / "upright.json").string();
    options.ScreenshotDir = (folder / "shots").string();
    ASSERT_EQ(Run(options), 0) << errors.str();

    ASSERT_EQ(TouchRecorder::Began.size(), 1U);
    EXPECT_EQ(TouchRecorder::Began[0], glm::vec2(180.0F, 640.0F));
    const auto size = PngSize(folder / "shots" / "upright.png");
    EXPECT_EQ(size[0], 720U);
    EXPECT_EQ(size[1], 1280U);
}

// A run draws only the frames it saves: a script's screenshot step saves the frame before the one
// in which it fires (here frame 17, as the step at 0.3 s fires in frame 18), the periodic ones
// the frame they name.
TEST_F(ScriptRun, DrawsOnlyTheFramesItSaves) {
    Write("shots.json", R"({"at": 0.3, "screenshot": "after 17 frames"})");
    AppOptions options = Options();
    options.ScriptFile = (folder / "shots.json").string();
    options.ScreenshotDir = (folder / "shots").string();
    options.ScreenshotEverySeconds = 0.5;
    options.Seconds = 1.0;
    ASSERT_EQ(Run(options), 0) << errors.str();
    EXPECT_EQ(DrawRecorder::Frames, (std::vector<std::uint64_t>{17, 30, 60}));
    EXPECT_NE(out.str().find("saved 3 screenshots in"), std::string::npos) << out.str();

    // Drawing every frame, as a window does, draws them all from frame 2, the first one that
    // has the scene (it is loaded at the end of frame 1).
    DrawRecorder::Frames.clear();
    ASSERT_EQ(RunHeadless(options, out, errors, HeadlessDrawing::EveryFrame), 0) << errors.str();
    ASSERT_EQ(DrawRecorder::Frames.size(), 59U);
    EXPECT_EQ(DrawRecorder::Frames.front(), 2U);
}

// With no screenshot asked for, no frame is drawn, yet taps find the button where the canvas
// lays it out on the frame (scaled by 2 about the middle of the screen); a tap where it would
// be had the canvas not been told the frame's size presses nothing.
TEST_F(ScriptRun, TapsPressButtonsOnFramesThatAreNotDrawn) {
    Write("presses.json", R"([{"at": 0.1, "tap": [1040, 560], "units": "px"},
                             {"at": 0.3, "tap": [520, 280], "units": "px"},
                             {"at": 0.5, "tap": [965, 615], "units": "px"}])");
    AppOptions options = Options();
    options.ScriptFile = (folder / "presses.json").string();
    ASSERT_EQ(Run(options), 0) << errors.str();
    EXPECT_TRUE(DrawRecorder::Frames.empty());
    ASSERT_EQ(TouchRecorder::Began.size(), 3U);
    EXPECT_EQ(PressRecorder::Presses, 2);
}

// Without --frames or --seconds a run lasts its script plus a second; they win when given.
TEST_F(ScriptRun, RunLengthFollowsTheScriptUnlessTold) {
    Write("late.json", R"({"at": 2, "tap": [0.5, 0.5]})");
    struct Row {
        const char* name;
        std::optional<int> frames;
        std::optional<double> seconds;
        const char* said;
        std::size_t taps;
    };
    const Row rows[] = {
        // The tap at 2 s, then the second of tail.
        {"script length", std::nullopt, std::nullopt, "ran 180 frames", 1},
        {"frames win", 30, std::nullopt, "ran 30 frames", 0},
        {"seconds win", std::nullopt, 0.5, "ran 30 frames", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TouchRecorder::Began.clear();
        out.str("");
        AppOptions options = Options();
        options.ScriptFile = (folder / "late.json").string();
        options.Frames = row.frames;
        options.Seconds = row.seconds;
        ASSERT_EQ(Run(options), 0) << errors.str();
        EXPECT_NE(out.str().find(row.said), std::string::npos) << out.str();
        EXPECT_EQ(TouchRecorder::Began.size(), row.taps);
    }
}

TEST_F(ScriptRun, ScreenshotEverySecondsNamesFilesByFrame) {
    AppOptions options = Options();
    options.Seconds = 1.0;
    options.ScreenshotDir = (folder / "shots").string();
    options.ScreenshotEverySeconds = 0.5;
    ASSERT_EQ(Run(options), 0) << errors.str();
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "shots")) {
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"frame-000030.png", "frame-000060.png"}));
}

TEST_F(ScriptRun, ScriptProblemsAreReported) {
    Write("typo.json", "{\"at\": 0.1, \"tap\": [0.5, 0.5]}\n{\"at\": 0.2, \"tapp\": [0.5, 0.5]}\n");
    struct Row {
        const char* name;
        std::string script;
        int exitCode;
        const char* error;
    };
    const Row rows[] = {
        {"missing file", (folder / "nowhere.json").string(), 1, "cannot read"},
        {"bad entry is left out", (folder / "typo.json").string(), 0, "line 2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        errors.str("");
        AppOptions options = Options();
        options.ScriptFile = row.script;
        options.Frames = 20;
        EXPECT_EQ(Run(options), row.exitCode);
        EXPECT_NE(errors.str().find(row.error), std::string::npos) << errors.str();
    }
}

}  // namespace
}  // namespace pim::app
