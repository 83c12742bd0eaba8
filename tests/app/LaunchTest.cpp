#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Launch.h"
#include "engine/core/testing/TempFolder.h"

namespace pim::app {
namespace {

// The program as main() runs it, from argument list to exit code, on small content of its own:
// a start scene named by the build list and a second scene to open by name.
class Launching : public ::testing::Test {
protected:
    Launching() {
        Write("content/scenes/start.scene.json", R"({"objects": [{"name": "Start"}]})");
        Write("content/scenes/only.scene.json", R"({"objects": [{"name": "Alone"}]})");
        Write("content/data/BuildList.json", R"(["start"])");
        std::filesystem::create_directories(folder.Path() / "a folder");
    }

    void Write(const std::string& relative, const std::string& text) {
        const auto path = folder.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // "{folder}" in an argument stands for the test's own folder.
    int Launch(const std::vector<std::string>& arguments) {
        std::vector<std::string> expanded;
        for (std::string argument : arguments) {
            if (const auto at = argument.find("{folder}"); at != std::string::npos) {
                argument.replace(at, 8, folder.Path().string());
            }
            expanded.push_back(argument);
        }
        const std::vector<std::string_view> views(expanded.begin(), expanded.end());
        return app::Launch(views, {}, out, errors);
    }

    const engine::testing::TempFolder folder{"pim-launch"};
    std::ostringstream out;
    std::ostringstream errors;
};

TEST_F(Launching, EachArgumentListEndsWithTheRightExitCodeAndWords) {
    Write("beyond.json",
          "{\"at\": 1e300, \"tap\": [0.5, 0.5]}\n{\"at\": 0.5, \"tap\": [0.5, 0.5]}\n");
    Write("held.json", R"({"at": 0, "key": "Up", "seconds": 1e300})");
    const std::vector<std::string> headless = {"--headless", "--content", "{folder}/content",
                                               "--data-dir", "{folder}/data"};
    const auto with = [&headless](std::vector<std::string> more) {
        more.insert(more.begin(), headless.begin(), headless.end());
        return more;
    };
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        const char* said;    // on standard output, or empty
        const char* errors;  // on standard error, or empty
    };
    const Row rows[] = {
        {"the build list's first scene", with({"--frames", "2"}), 0,
         "ran 2 frames (0.03 s of game time) in scene 'start'", ""},
        {"values joined with '='",
         {"--headless", "--content={folder}/content", "--data-dir={folder}/data", "--scene=only",
          "--frames=3"},
         0,
         "ran 3 frames (0.05 s of game time) in scene 'only'",
         ""},
        {"a script that is a folder", with({"--script", "{folder}/a folder", "--frames", "1"}), 1,
         "", "it is a folder, not a file"},
        {"a script that is not there", with({"--script", "{folder}/nowhere.json"}), 1, "",
         "there is no such file"},
        // The entry beyond a day is left out; the run lasts the tap at 0.5 s plus a second.
        {"a script time beyond a day", with({"--script", "{folder}/beyond.json"}), 0,
         "ran 90 frames", "line 1: \"at\" must be at most 86400 seconds (a day)"},
        {"a script hold beyond a day", with({"--script", "{folder}/held.json"}), 0, "ran 60 frames",
         "line 1: the entry ends after 86400 seconds (a day)"},
        {"seconds beyond a day", with({"--seconds", "1e30"}), 2, "", "--seconds needs"},
        {"screenshots spaced beyond a day",
         with({"--screenshot-dir", "{folder}/shots", "--screenshot-every", "1e30"}), 2, "",
         "--screenshot-every needs"},
        {"a forgotten folder name",
         {"--data-dir", "--headless", "--frames", "1"},
         2,
         "",
         "--data-dir needs a value, not the option '--headless'"},
        {"a flag given a value", with({"--headless=no"}), 2, "", "--headless takes no value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        out.str("");
        errors.str("");
        EXPECT_EQ(Launch(row.arguments), row.exitCode) << out.str() << errors.str();
        EXPECT_NE(out.str().find(row.said), std::string::npos) << out.str();
        EXPECT_NE(errors.str().find(row.errors), std::string::npos) << errors.str();
    }
    EXPECT_FALSE(std::filesystem::exists("--headless"));
}

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) {
            before = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (before) {
            setenv(name, before->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name;
    std::optional<std::string> before;
};

// A display is named but no window opens on it: the game says so once and plays headless, as
// it does without a display.
TEST_F(Launching, WhenNoWindowOpensTheGamePlaysHeadlessOnce) {
    const ScopedVariable display("WAYLAND_DISPLAY", "no-such-display");
    const ScopedVariable driver("SDL_VIDEODRIVER", "no-such-driver");
    EXPECT_EQ(
        Launch({"--content", "{folder}/content", "--data-dir", "{folder}/data", "--frames", "2"}),
        0)
        << out.str() << errors.str();
    const std::string said = out.str();
    const std::string fallback = "pim: no window could open; running headless instead\n";
    const auto at = said.find(fallback);
    ASSERT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find(fallback, at + 1), std::string::npos) << said;
    EXPECT_NE(said.find("ran 2 frames", at), std::string::npos) << said;
    EXPECT_EQ(said.find("playing in a window"), std::string::npos) << said;
}

}  // namespace
}  // namespace pim::app
