#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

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
class CloseWindowAfterFrames : public engine::Component {
public:
    PIM_REFLECTABLE(CloseWindowAfterFrames);
    int Frames = 10;

protected:
    void Update() override {
        if (--Frames == 0) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
};

PIM_REFLECT(CloseWindowAfterFrames, "Test.CloseWindowAfterFrames",
            .Field("Frames", &CloseWindowAfterFrames::Frames));

// SDL's dummy video and audio drivers stand in for a display and a sound card, so the windowed
// loop runs on any machine. The content is one scene whose closer ends the run after ten frames.
class WindowedRun : public ::testing::Test {
protected:
    WindowedRun() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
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
    EXPECT_EQ(engine::audio::AudioService::CurrentOrNull(), nullptr);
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

}  // namespace
}  // namespace pim::app
