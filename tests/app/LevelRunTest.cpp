#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

#include "app/ContentRoot.h"
#include "app/HeadlessRun.h"
#include "engine/core/testing/TempFolder.h"
#include "tools/collector/Collector.h"

extern char** environ;

namespace pim::app {
namespace {

class LevelRun : public ::testing::Test {
protected:
    int Run(AppOptions options) {
        options.Headless = true;
        options.DataDir = (folder / "data").string();
        return RunHeadless(options, out, errors);
    }

    const engine::testing::TempFolder folder{"pim-level-run"};
    std::ostringstream out;
    std::ostringstream errors;
};

// The game's own content: start-up, then the loading screen, then level 1 as the active scene.
TEST_F(LevelRun, LevelOneOpensThroughTheLoadingScreen) {
    const auto root = FindContentRoot("");
    ASSERT_TRUE(root);
    for (const char* scene : {"loading", "level1"}) {
        if (!std::filesystem::exists(*root / "scenes" / (std::string(scene) + ".scene.json"))) {
            GTEST_SKIP() << "the content has no scene '" << scene << "' yet";
        }
    }
    AppOptions options;
    options.Level = 1;
    options.Seconds = 8.0;
    ASSERT_EQ(Run(options), 0) << errors.str();
    const std::string said = out.str();
    const auto scene = said.find("in scene '");
    ASSERT_NE(scene, std::string::npos) << said;
    EXPECT_NE(said.substr(scene, said.find('\'', scene + 10) - scene).find("level1"),
              std::string::npos)
        << said;
}

// The program as a person starts it, with a collector beside it: the loading screen's level view
// reaches the collector as a "scene-view" event for "level-1".
TEST_F(LevelRun, TheLevelViewReachesTheCollector) {
    std::ostringstream received;
    tools::Collector collector({}, received);
    std::string error;
    ASSERT_TRUE(collector.Start(error)) << error;

    const std::string dataDir = (folder / "data").string();
    const std::string endpoint = collector.EventsUrl();
    std::vector<std::string> arguments = {
        PIM_EXECUTABLE, "--headless",           "--level", "1", "--seconds", "8", "--data-dir",
        dataDir,        "--analytics-endpoint", endpoint};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, PIM_EXECUTABLE, nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    collector.Stop();

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string events = received.str();
    EXPECT_NE(events.find(R"("name":"scene-view")"), std::string::npos) << events;
    EXPECT_NE(events.find(R"("viewId":"level-1")"), std::string::npos) << events;
}

// A level is no dead end: its home button in the top-left corner, Escape and the phone's back
// key each lead back up to the menu, and the whole way there and back is warning-free.
TEST_F(LevelRun, HomeButtonEscapeAndBackLeadFromTheLevelToTheMenu) {
    struct Row {
        const char* name;
        const char* press;  // a script entry, at 7 s: level 1 is up by then
    };
    const Row rows[] = {
        // The home button's centre at 1280 x 720: 24 px in from the corner, 240 px square.
        {"home button", R"({"at": 7, "tap": [144, 576], "units": "px"})"},
        {"Escape", R"({"at": 7, "key": "Escape"})"},
        {"back key", R"({"at": 7, "key": "Back"})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto script = folder / "press.json";
        std::ofstream(script) << row.press << "\n";
        out.str("");
        errors.str("");
        AppOptions options;
        options.Level = 1;
        options.ScriptFile = script.string();
        options.Seconds = 11.0;
        ASSERT_EQ(Run(options), 0) << errors.str();
        EXPECT_NE(out.str().find("in scene 'menu'"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("0 warnings, 0 errors"), std::string::npos) << out.str();
    }
}

// The scripted tour a person without a display is shown: from the splash through the profile
// menu into level 1. A normal run says nothing is wrong.
TEST_F(LevelRun, TheTourEndsWithoutWarningsOrErrors) {
    AppOptions options;
    options.ScriptFile = PIM_SOURCE_ROOT "/scripts/tour.json";
    ASSERT_EQ(Run(options), 0) << errors.str();
    EXPECT_NE(out.str().find("in scene 'level1'"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("0 warnings, 0 errors"), std::string::npos) << out.str();
}

TEST_F(LevelRun, ALevelOutsideTheCalendarIsRefused) {
    for (const int level : {26, 100}) {
        SCOPED_TRACE(level);
        errors.str("");
        AppOptions options;
        options.Level = level;
        options.Frames = 1;
        EXPECT_EQ(Run(options), 1);
        EXPECT_NE(errors.str().find("there is no level " + std::to_string(level) +
                                    " (levels are 1 to 25)"),
                  std::string::npos)
            << errors.str();
    }
}

// A level that cannot be opened ends the run with an error, in the scene where start-up ended, and
// nothing went to the loading screen. Start-up ends in the start scene (there is no menu), which
// is active after the first frame and has run a whole frame after the second.
TEST_F(LevelRun, ALevelThatCannotOpenFailsTheRunAtOnce) {
    struct Row {
        const char* name;
        const char* sceneList;  // null: no SceneList file
        std::vector<std::string> scenes;
        const char* error;
    };
    const Row rows[] = {
        {"no scene list",
         nullptr,
         {"loading", "level1"},
         "the content has no scene for this level"},
        {"no scene for the level",
         R"({"Scenes": ["start", "loading", "level2"]})",
         {"loading", "level2"},
         "the content has no scene for this level"},
        {"the level's scene is missing",
         R"({"Scenes": ["start", "loading", "level1"]})",
         {"loading"},
         "the level's scene 'level1' is not in the content"},
        {"no loading screen",
         R"({"Scenes": ["start", "level1"]})",
         {"level1"},
         "the content has no loading screen to open levels through"},
        {"the loading screen is missing",
         R"({"Scenes": ["start", "loading", "level1"]})",
         {"level1"},
         "the content has no loading screen to open levels through"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const engine::testing::TempFolder content{"pim-level-content"};
        const auto write = [&content](const std::string& relative, const std::string& text) {
            std::filesystem::create_directories((content.Path() / relative).parent_path());
            std::ofstream(content.Path() / relative) << text;
        };
        write("data/BuildList.json", R"(["start"])");
        write("scenes/start.scene.json", R"({"objects": [{"name": "Start"}]})");
        for (const std::string& scene : row.scenes) {
            write("scenes/" + scene + ".scene.json", R"({"objects": []})");
        }
        if (row.sceneList != nullptr) {
            write("data/SceneList.json", row.sceneList);
        }
        out.str("");
        errors.str("");
        AppOptions options;
        options.ContentDir = content.Path().string();
        options.Level = 1;
        options.Seconds = 5.0;
        EXPECT_EQ(Run(options), 1);
        EXPECT_NE(errors.str().find("pim: --level 1: " + std::string(row.error)), std::string::npos)
            << errors.str();
        EXPECT_NE(out.str().find("ran 2 frames (0.03 s of game time) in scene 'start'"),
                  std::string::npos)
            << out.str();
    }
}

}  // namespace
}  // namespace pim::app
