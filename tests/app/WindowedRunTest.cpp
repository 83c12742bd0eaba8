#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/WindowShape.h"
#include "app/WindowedRun.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Component.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/reflect/Reflect.h"

namespace pim::app {
namespace {

// Closes the window as a person would, after a number of frames, so the run ends on a frame
// count rather than on the clock.
// The shape of the game's window, as the closer last saw it while playing.
struct WindowSeen {
    glm::ivec2 Size{0};
    glm::ivec2 MinimumSize{0};
};
WindowSeen windowSeen;

// It also notes the window's shape in windowSeen.
class CloseWindowAfterFrames : public engine::Component {
public:
    PIM_REFLECTABLE(CloseWindowAfterFrames);
    int Frames = 10;

protected:
    void Update() override {
        if (SDL_Window* window = SDL_GetWindowFromID(1)) {
            SDL_GetWindowSize(window, &windowSeen.Size.x, &windowSeen.Size.y);
            SDL_GetWindowMinimumSize(window, &windowSeen.MinimumSize.x, &windowSeen.MinimumSize.y);
        }
        if (--Frames == 0) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
};

PIM_REFLECT(CloseWindowAfterFrames, "Test.CloseWindowAfterFrames",
            .Field("Frames", &CloseWindowAfterFrames::Frames));

// SDL's offscreen video driver (windows with a GL context, no display) and its dummy audio
// driver stand in for a display and a sound card, so the windowed loop runs on any machine. The
// content is one scene whose closer ends the run after ten frames.
class WindowedRun : public ::testing::Test {
protected:
    WindowedRun() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::TypeRegistry::Instance().Register<CloseWindowAfterFrames>();
        Write("scenes/board.scene.json", R"({"objects": [{"name": "Closer", "components": [
            {"type": "Test.CloseWindowAfterFrames", "Frames": 10}]}]})");
        Write("data/BuildList.json", R"(["board"])");
        options.ContentDir = (folder.Path() / "content").string();
        options.DataDir = (folder.Path() / "data").string();
    }

    void Write(const std::string& relative, const std::string& text) {
        const auto path = folder.Path() / "content" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    const engine::testing::TempFolder folder{"pim-windowed-run"};
    AppOptions options;
    std::ostringstream out;
    std::ostringstream errors;
};

TEST_F(WindowedRun, PlaysUntilTheWindowClosesThenQuitsCleanly) {
    ASSERT_EQ(RunWindowed(options, out, errors), 0) << errors.str();

    const std::string said = out.str();
    EXPECT_NE(said.find("playing in a window"), std::string::npos) << said;
    // The scene loads in the first frame and starts in the second; its tenth Update asks to close.
    EXPECT_NE(said.find("played 11 frames"), std::string::npos) << said;
    EXPECT_NE(said.find("last in scene 'board'; 0 warnings, 0 errors"), std::string::npos) << said;
    EXPECT_FALSE(engine::platform::PreferenceStore::HasCurrent());
    EXPECT_FALSE(engine::input::Input::HasCurrent());
    EXPECT_FALSE(engine::audio::AudioService::HasCurrent());
}

// Where no window opens, nothing plays and nothing is said here: which loop runs instead is
// chosen in one place, by the caller (Launch).
TEST_F(WindowedRun, NoWindowPlaysNothingAndLeavesTheChoiceToTheCaller) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_EQ(RunWindowed(options, out, errors), std::nullopt);
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data")) << "no game was opened";
    EXPECT_FALSE(engine::platform::PreferenceStore::HasCurrent());
}

// A person at a window who asks for a level the content cannot open is told so once, and the
// game stays where start-up ended until they close the window.
TEST_F(WindowedRun, ALevelThatCannotOpenIsSaidAndTheMenuStays) {
    Write("data/SceneList.json", R"({"Scenes": ["board", "loading"]})");
    Write("scenes/loading.scene.json", R"({"objects": []})");
    options.Level = 4;
    ASSERT_EQ(RunWindowed(options, out, errors), 0) << errors.str();

    const std::string said = out.str();
    const std::string problem =
        "pim: --level 4: the content has no scene for this level; the menu stays open\n";
    const auto at = said.find(problem);
    ASSERT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find(problem, at + 1), std::string::npos) << said;
    EXPECT_NE(said.find("played 11 frames"), std::string::npos) << said;
    EXPECT_NE(said.find("last in scene 'board'"), std::string::npos) << said;
}

// The window opens at the size asked for, or at the default, made smaller to fit the screen,
// and can never be made smaller than the menus need.
TEST_F(WindowedRun, TheWindowOpensFittedToTheScreenWithAMinimumSize) {
    struct Row {
        const char* name;
        std::optional<glm::ivec2> asked;
    };
    const Row rows[] = {{"default", std::nullopt}, {"asked for", glm::ivec2(640, 480)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        windowSeen = {};
        options.Size = row.asked;
        ASSERT_EQ(RunWindowed(options, out, errors), 0) << errors.str();
        EXPECT_EQ(windowSeen.MinimumSize, MIN_WINDOW_SIZE);
        // The offscreen display is 1024 x 768: the default shrinks to fit it, 640 x 480 does not.
        const glm::ivec2 expected = row.asked ? *row.asked : glm::ivec2(1024, 576);
        EXPECT_EQ(windowSeen.Size, expected);
    }
}

TEST(WindowShape, TheOpeningSizeFitsTheScreenWithItsTitleBar) {
    struct Row {
        const char* name;
        glm::ivec2 wanted;
        std::optional<glm::ivec2> usable;
        glm::ivec2 expected;
    };
    const Row rows[] = {
        {"default, screen unknown", DEFAULT_WINDOW_SIZE, std::nullopt, DEFAULT_WINDOW_SIZE},
        {"default on a 1280 x 720 screen", DEFAULT_WINDOW_SIZE, glm::ivec2(1280, 720),
         DEFAULT_WINDOW_SIZE},
        {"default on a large screen", DEFAULT_WINDOW_SIZE, glm::ivec2(2560, 1400),
         DEFAULT_WINDOW_SIZE},
        {"full screen size on a 1280 x 720 screen",
         {1280, 720},
         glm::ivec2(1280, 720),
         {1208, 680}},
        {"upright phone on a laptop: never narrower than the least",
         {720, 1280},
         glm::ivec2(1366, 728),
         {480, 688}},
        {"tiny screen", DEFAULT_WINDOW_SIZE, glm::ivec2(400, 300), MIN_WINDOW_SIZE},
        {"asked below the least", {100, 100}, std::nullopt, MIN_WINDOW_SIZE},
        {"asked beyond the most", {20000, 20000}, std::nullopt, {8192, 8192}},
        {"a display that says nothing", {800, 600}, glm::ivec2(0, 0), {800, 600}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const glm::ivec2 size = FitWindowSize(row.wanted, row.usable);
        EXPECT_EQ(size, row.expected);
        if (row.usable && row.expected != MIN_WINDOW_SIZE && row.usable->x > 0) {
            EXPECT_LE(size.x, row.usable->x);
            EXPECT_LE(size.y + WINDOW_DECORATION_PIXELS, row.usable->y);
        }
    }
    EXPECT_LE(DEFAULT_WINDOW_SIZE.y + WINDOW_DECORATION_PIXELS, 720);
}

// The icon: the game's blue tile with a yellow ball, on a transparent ground at the corners.
TEST(WindowShape, TheIconIsATileWithABall) {
    SDL_Surface* icon = MakeWindowIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->w, 32);
    EXPECT_EQ(icon->h, 32);
    auto at = [&](int x, int y) {
        const auto* row = static_cast<const Uint8*>(icon->pixels) + y * icon->pitch;
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        Uint8 a = 0;
        SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], icon->format, &r, &g, &b, &a);
        return glm::ivec4(r, g, b, a);
    };
    struct Row {
        const char* name;
        int x;
        int y;
        glm::ivec4 colour;
    };
    const Row rows[] = {
        {"corner", 0, 0, {0, 0, 0, 0}},
        {"far corner", 31, 31, {0, 0, 0, 0}},
        {"edge", 16, 1, {0x4F, 0xA3, 0xE0, 255}},
        {"ball", 16, 15, {0xFF, 0xC9, 0x3C, 255}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(at(row.x, row.y), row.colour);
    }
    SDL_FreeSurface(icon);
}

}  // namespace
}  // namespace pim::app
