#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/HeadlessRun.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/platform/PreferenceStore.h"

namespace pim::app {
namespace {

class HeadlessRun : public ::testing::Test {
protected:
    int Run(AppOptions options) {
        options.Headless = true;
        if (options.DataDir.empty()) {
            options.DataDir = (folder / "data").string();
        }
        return RunHeadless(options, out, errors);
    }

    void WriteFile(const std::filesystem::path& relative, const std::string& text) {
        const auto path = folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    const engine::testing::TempFolder folder{"pim-headless"};
    std::ostringstream out;
    std::ostringstream errors;
};

TEST_F(HeadlessRun, SmokeSceneCopiesItsTemplateAndRunsItsRoutines) {
    AppOptions options;
    options.Scene = "smoke";
    options.Frames = 120;
    ASSERT_EQ(Run(options), 0) << errors.str();
    const std::string said = out.str();
    EXPECT_NE(said.find("3 objects copied from templates"), std::string::npos) << said;
    // Two seconds: the beacon beats twice, each of the three crates three or four times.
    EXPECT_NE(said.find("pulse components"), std::string::npos) << said;
    EXPECT_NE(said.find("ran 120 frames (2.00 s of game time) in scene 'smoke' with 8 objects;"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(" 0 errors"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::exists(folder / "data"));
    EXPECT_FALSE(engine::platform::PreferenceStore::HasCurrent());
}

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
        errors.str("");
        AppOptions options;
        options.ContentDir = row.content;
        options.Scene = row.scene;
        options.Frames = 1;
        EXPECT_EQ(Run(options), 1);
        EXPECT_NE(errors.str().find(row.error), std::string::npos) << errors.str();
    }
}

TEST_F(HeadlessRun, OpensTheNamedSceneOfOtherContent) {
    WriteFile("content/scenes/only.scene.json", R"({"objects": [{"name": "Alone"}]})");
    AppOptions options;
    options.ContentDir = (folder / "content").string();
    options.Scene = "only";
    options.Frames = 2;
    ASSERT_EQ(Run(options), 0) << errors.str();
    EXPECT_NE(out.str().find("in scene 'only' with 1 objects"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace pim::app
