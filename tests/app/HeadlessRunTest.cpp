/*
 * Checks the headless runner itself: its exit code, its summary and error texts, the scene it
 * starts in, the services it takes down again and the pictures it saves. Most tests write a little
 * content into a temporary folder, fill AppOptions, go through the fixture's Run and search the
 * two streams. Those streams keep growing over several runs in one test, so a loop that looks for
 * a message has to empty them first. The picture test calls RunHeadless directly to choose the
 * drawing mode, then compares the saved files with the two helpers above it.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "app/HeadlessRun.h"
#include "engine/audio/AudioService.h"
#include "engine/content/Content.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/device/PlatformInfo.h"
#include "engine/platform/http/IHttpClient.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/Strings.h"
#include "engine/ui/EventSystem.h"
#include "game/data/DataServices.h"
#include "game/data/SdkBuildConfig.h"

namespace pim::app {
namespace {

// GoogleTest builds a new fixture for each test, so folder and streams are not shared between
// tests, only between the runs inside one.
class HeadlessRun : public ::testing::Test {
protected:
    // Fills in the data folder only when the test left it empty, so a test can still name its own.
    // The drawing mode is left to RunHeadless's default.
    int Run(AppOptions options) {
        options.Headless = true;
        if (options.DataDir.empty()) {
            options.DataDir = (folder / "data").string();
        }
        return RunHeadless(options, out, errors);
    }

    // The path is taken relative to the temporary folder. Parent folders are made first because an
    // ofstream does not create them, and the temporary stream closes at the end of its statement,
    // so the file is complete before a run reads it.
    void WriteFile(const std::filesystem::path& relative, const std::string& text) {
        const auto path = folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    const engine::testing::TempFolder folder{"pim-headless"};
    std::ostringstream out;
    std::ostringstream errors;
};

// Runs the game's own smoke scene for a fixed number of frames and reads the result from the
// summary.
TEST_F(HeadlessRun, SmokeSceneCopiesItsTemplateAndRunsItsRoutines) {
    AppOptions options;
    options.Scene = "smoke";
    options.Frames = 120;
    ASSERT_EQ(Run(options), 0) << errors.str();
    const std::string said = out.str();
    EXPECT_NE(said.find("3 objects copied from templates"), std::string::npos) << said;
    // Two seconds: the beacon beats twice, each of the three crates three or four times.
    EXPECT_NE(said.find("pulse components"), std::string::npos) << said;
    // 120 frames counted as 2.00 s means a fixed step of 1/60 s, whatever time the run really
    // takes.
    EXPECT_NE(said.find("ran 120 frames (2.00 s of game time) in scene 'smoke' with 8 objects;"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(" 0 errors"), std::string::npos) << said;
    // The test only passes this path along and never creates the folder, so finding it shows that
    // the run did.
    EXPECT_TRUE(std::filesystem::exists(folder / "data"));
    EXPECT_FALSE(engine::platform::PreferenceStore::HasCurrent());
}

// A run installs every process-wide service it uses (a missing one would be an error in its
// summary) and leaves none of them behind, so the next run in the process starts clean.
TEST_F(HeadlessRun, LeavesNoServiceInstalled) {
    AppOptions options;
    options.Scene = "smoke";
    options.Frames = 10;
    // A loopback address, so whatever the run sends to it stays on this machine.
    options.AnalyticsEndpoint = "http://127.0.0.1:9/events";
    ASSERT_EQ(Run(options), 0) << errors.str();
    EXPECT_NE(out.str().find(" 0 errors"), std::string::npos) << out.str();
    struct Row {
        const char* name;
        bool installed;
    };
    // The HasCurrent calls are made while this array is filled, so it has to stand after the run
    // to show what the run left behind.
    const Row rows[] = {
        {"preference store", engine::platform::PreferenceStore::HasCurrent()},
        {"HTTP client", engine::platform::IHttpClient::HasCurrent()},
        {"platform info", engine::platform::PlatformInfo::HasCurrent()},
        {"input", engine::input::Input::HasCurrent()},
        {"audio", engine::audio::AudioService::HasCurrent()},
        {"string tables", engine::text::Strings::HasCurrent()},
        {"content", engine::Content::HasCurrent()},
        {"render system", engine::render::RenderSystem::HasCurrent()},
        {"event system", engine::ui::EventSystem::HasCurrent()},
        {"analytics data folder", Nox::Data::AnalyticsDataFolder::HasCurrent()},
        {"collector endpoint", Nox::Data::DataEndpointOverride::HasCurrent()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.installed);
    }
}

// Both rows must end with exit code 1 and a message that names the cause. The file written here
// serves only the second row, whose content folder exists but lacks the scene asked for.
TEST_F(HeadlessRun, ContentProblemsGiveAClearMessageAndAFailingExit) {
    WriteFile("content/scenes/only.scene.json", R"({"objects": [{"name": "Alone"}]})");
    struct Row {
        const char* name;
        std::string content;
        std::string scene;
        const char* error;
    };
    const Row rows[] = {
        {"missing content folder", (folder / "nowhere").string(), "", "no content folder at"},
        {"unknown scene", (folder / "content").string(), "menu", "no scene called 'menu'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Drops the previous row's message, so each row is judged by its own.
        errors.str("");
        AppOptions options;
        options.ContentDir = row.content;
        options.Scene = row.scene;
        options.Frames = 1;
        EXPECT_EQ(Run(options), 1);
        EXPECT_NE(errors.str().find(row.error), std::string::npos) << errors.str();
    }
}

// The scene file lists a single object, which is the count the summary has to give.
TEST_F(HeadlessRun, OpensTheNamedSceneOfOtherContent) {
    WriteFile("content/scenes/only.scene.json", R"({"objects": [{"name": "Alone"}]})");
    AppOptions options;
    options.ContentDir = (folder / "content").string();
    options.Scene = "only";
    options.Frames = 2;
    ASSERT_EQ(Run(options), 0) << errors.str();
    EXPECT_NE(out.str().find("in scene 'only' with 1 objects"), std::string::npos) << out.str();
}

// Without a build list that names scenes, the game starts at its start scene and says so, rather
// than in whichever scene sorts first by name (here a level, past the start and the menu).
TEST_F(HeadlessRun, WithoutAReadableBuildListTheGameStartsAtItsStartScene) {
    struct Row {
        const char* name;
        const char* buildList;  // null: no BuildList file
        const char* scene;      // the scene the run ends in
        bool said;              // whether the run says it found no build list
    };
    // The first five rows each break the list in another way and fall back to 'start'. An object
    // holding a list is valid JSON but not a list, and [1, null] is a list without a name in it.
    // In the last row the first name, 'menu', wins although 'start' exists as well.
    const Row rows[] = {
        {"no build list", nullptr, "start", true},
        {"malformed JSON", "[\"menu\", ", "start", true},
        {"not a list", R"({"Scenes": ["menu"]})", "start", true},
        {"an empty list", "[]", "start", true},
        {"no names in the list", "[1, null]", "start", true},
        {"a build list to follow", R"(["menu", "start"])", "menu", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row has its own content folder, so a build list written for one row cannot be
        // picked up by the next.
        const engine::testing::TempFolder content{"pim-start-scene"};
        for (const char* scene : {"alpha_level1", "menu", "start"}) {
            const auto path = content.Path() / "scenes" / (std::string(scene) + ".scene.json");
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << R"({"objects": [{"name": "Marker"}]})";
        }
        // Null writes no file at all, which differs from the "[]" row, where the file exists but
        // lists nothing.
        if (row.buildList != nullptr) {
            std::filesystem::create_directories(content.Path() / "data");
            std::ofstream(content.Path() / "data" / "BuildList.json") << row.buildList;
        }
        // Needed for the last row above all: it expects no complaint about the build list, and the
        // text from the rows before would still be in the stream.
        out.str("");
        errors.str("");
        AppOptions options;
        options.ContentDir = content.Path().string();
        options.Frames = 2;
        ASSERT_EQ(Run(options), 0) << errors.str();
        EXPECT_NE(out.str().find("in scene '" + std::string(row.scene) + "'"), std::string::npos)
            << out.str();
        // Comparing the search result with row.said checks both ways: the message must appear when
        // the list is unusable and stay away when it is followed.
        EXPECT_EQ(errors.str().find("has no readable build list (data/BuildList.json), so the game "
                                    "starts at its start scene 'start'") != std::string::npos,
                  row.said)
            << errors.str();
    }
}

// The PNG files in `folder`, by name.
std::vector<std::string> PngFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // Looks only at the folder itself, not at subfolders, and throws if the folder does not exist.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".png") {
            names.push_back(entry.path().filename().string());
        }
    }
    // Directory order is unspecified, so the names are sorted to let two folders be compared with
    // a plain ==.
    std::sort(names.begin(), names.end());
    return names;
}

// Where two pictures first differ ("" when they are the same, pixel for pixel).
std::string FirstDifference(const std::filesystem::path& a, const std::filesystem::path& b) {
    using Picture = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    // Gives an empty Picture if either loading or converting fails; the caller tests for that
    // before it touches any pixels.
    const auto load = [](const std::filesystem::path& path) {
        Picture loaded(IMG_Load(path.c_str()), &SDL_FreeSurface);
        if (!loaded) {
            return Picture(nullptr, &SDL_FreeSurface);
        }
        // Both pictures are brought to four bytes per pixel in the same order, whatever format the
        // PNG loader chose; the byte comparison below depends on it.
        return Picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0),
                       &SDL_FreeSurface);
    };
    const Picture first = load(a);
    const Picture second = load(b);
    if (!first || !second) {
        return "cannot read the pictures";
    }
    if (first->w != second->w || first->h != second->h) {
        return "different sizes";
    }
    for (int y = 0; y < first->h; ++y) {
        // Rows are stepped by pitch, not by width times four, because a surface may pad its rows.
        // The padding is never compared, as x stops at the width.
        const auto* rowA = static_cast<const unsigned char*>(first->pixels) + y * first->pitch;
        const auto* rowB = static_cast<const unsigned char*>(second->pixels) + y * second->pitch;
        for (int x = 0; x < first->w; ++x) {
            // Compares all four channels, alpha included: pixel 3 of a row is bytes 12 to 15.
            if (!std::equal(rowA + x * 4, rowA + x * 4 + 4, rowB + x * 4)) {
                return "pixel " + std::to_string(x) + ", " + std::to_string(y) + " from the top";
            }
        }
    }
    return "";
}

// Drawing only the saved frames saves the same pictures as drawing every frame: the game's
// moving smoke scene, and level 1 reached through the menu and the loading screen (both with
// their user interface), at the periodic frames and at script steps that fall between them.
TEST_F(HeadlessRun, SavedFramesAreTheSameAsWhenEveryFrameIsDrawn) {
    WriteFile("shots.json", R"([{"at": 0.55, "screenshot": "script a"},
                               {"at": 1.3, "screenshot": "script b"},
                               {"at": 1.3, "screenshot": "script c"},
                               {"at": 2.71, "screenshot": "script d"}])");
    struct Row {
        const char* name;
        const char* scene;
        std::optional<int> level;
    };
    // The scene is left empty for level 1, which is chosen through the level option instead.
    const Row rows[] = {
        {"smoke scene", "smoke", std::nullopt},
        {"level 1", "", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Keeps the pictures apart by row and drawing mode, since both runs use the same file
        // names.
        const auto shots = [&](const char* drawing) { return folder / row.name / drawing; };
        for (const HeadlessDrawing drawing :
             {HeadlessDrawing::EveryFrame, HeadlessDrawing::SavedFramesOnly}) {
            const char* kind = drawing == HeadlessDrawing::EveryFrame ? "every" : "saved";
            AppOptions options;
            options.Headless = true;
            options.Scene = row.scene;
            options.Level = row.level;
            options.Seconds = 3.0;
            options.ScriptFile = (folder / "shots.json").string();
            options.ScreenshotDir = shots(kind).string();
            options.ScreenshotEverySeconds = 0.4;
            // Each run gets a data folder of its own, so the second does not start from what the
            // first one saved and end up drawing something else.
            options.DataDir = (folder / row.name / kind / "data").string();
            ASSERT_EQ(RunHeadless(options, out, errors, drawing), 0) << errors.str();
        }
        const std::vector<std::string> names = PngFiles(shots("every"));
        // 3.0 s with a picture every 0.4 s gives seven periodic ones (3.0 / 0.4 = 7.5), and the
        // four script steps make 11. Steps b and c share a time but still save a file each.
        EXPECT_EQ(names.size(), 11U);
        // An ASSERT, because the loop opens every name in both folders and makes sense only if the
        // two lists agree.
        ASSERT_EQ(PngFiles(shots("saved")), names);
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            EXPECT_EQ(FirstDifference(shots("every") / name, shots("saved") / name), "");
        }
    }
}

// Content with neither a build list nor a start scene has nowhere to start.
TEST_F(HeadlessRun, WithoutABuildListOrAStartSceneTheRunFails) {
    // This scene could be loaded, but the runner must not take it just because it is the only one
    // there.
    WriteFile("content/scenes/level1.scene.json", R"({"objects": []})");
    AppOptions options;
    options.ContentDir = (folder / "content").string();
    options.Frames = 1;
    EXPECT_EQ(Run(options), 1);
    // The message names 'start', which shows that the fallback scene was tried and its absence
    // ended the run.
    EXPECT_NE(errors.str().find("no scene called 'start'"), std::string::npos) << errors.str();
}

}  // namespace
}  // namespace pim::app
