// Level loading over a content folder of the test's own, the way a child reaches it: a button of
// the menu scene asks its SceneLoader for a scene. Names that are no scene of the game are
// refused while the menu stays; a listed scene whose file turns out broken or gone brings the
// menu back, and the next button works.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTypes.h"
#include "game/levels/LoadingScreen.h"
#include "tests/game/levels/LevelsFixture.h"

namespace Pim::Levels::testing {
namespace {

// A menu button "To<scene>" whose click asks the scene loader "Loader" for <scene>.
std::string MenuButton(const std::string& scene) {
    // The button's name is what Press looks up later, so "level1" gives "Tolevel1", and the same
    // text is passed to LoadScene as its argument.
    return R"({"name": "To)" + scene + R"(", "components": [{"type": "engine.ui.Button",
        "OnClick": [{"Target": {"ref": "Loader"}, "Component": "Pim.Utils.SceneLoader",
                     "Method": "LoadScene", "Argument": ")" +
           scene + R"("}]}]})";
}

// `more` is pasted straight after the camera object, inside the objects array, so text that adds
// objects has to start with a comma. Left empty, the camera is the only object.
std::string CameraScene(const std::string& cameraName, const std::string& more = "") {
    return R"({"objects": [{"name": ")" + cameraName +
           R"(", "components": [{"type": "engine.render.Camera"}]})" + more + "]}";
}

// The list names "broken" (its file is not JSON), "vanished" (its file goes after the content
// was indexed) and "unmade" (no file at all); "nowhere" is not listed.
class LoadingFailureContent : public LevelsFixture {
protected:
    LoadingFailureContent() {
        // The base constructor registered the framework and level types; the scene files written
        // below also name engine.render.Camera and engine.ui.Button.
        engine::render::RegisterRenderTypes(engine::TypeRegistry::Instance());
        engine::ui::RegisterUiTypes(engine::TypeRegistry::Instance());
        Write("data/SceneList.json",
              R"({"Scenes": ["menu", "loading", "level1", "broken", "vanished", "unmade"]})");
        std::string buttons = R"(, {"name": "Loader", "components": [
            {"type": "Pim.Utils.SceneLoader"}]})";
        // Each button brings its own leading comma, as the Loader object before it does. "nowhere"
        // gets a button although the list above leaves it out, so a click can ask for an unlisted
        // scene.
        for (const char* scene : {"level1", "broken", "vanished", "unmade", "nowhere"}) {
            buttons += ", " + MenuButton(scene);
        }
        Write("scenes/menu.scene.json", CameraScene("MenuCamera", buttons));
        Write("scenes/level1.scene.json", CameraScene("Level1Camera"));
        Write("scenes/loading.scene.json", R"({"objects": [{"name": "LoadingScreen",
            "components": [{"type": "Pim.LoadingScreen",
                "LoadingsScreenCamera": {"ref": "LoadingScreen/Camera:engine.render.Camera"}}],
            "children": [{"name": "Camera", "components": [{"type": "engine.render.Camera"}]}]}]})");
        // The text breaks off inside a key, so the file exists but cannot be parsed.
        Write("scenes/broken.scene.json", R"({"objects": [{"name": "Camera", "compo)");
        Write("scenes/vanished.scene.json", CameraScene("VanishedCamera"));
        content = std::make_unique<engine::Content>(engine::ContentSettings{folder.Path()});
        // Removed only after the content was built over the folder: the scene is known by then,
        // and its absence shows first when it is loaded.
        std::filesystem::remove(folder / "scenes/vanished.scene.json");
        // The base constructor ran before SceneList.json was written, so the list is read again
        // now that the content is there.
        SceneList::ReloadAsset();
        OpenScene("menu");
        // Opening the menu has already written to the story; both records start empty for the test
        // body.
        LogSink().Clear();
        story.clear();
    }
    void TearDown() override {
        content.reset();
        LevelsFixture::TearDown();
    }

    void Write(const std::string& file, const std::string& text) {
        // An ofstream creates no missing directories. The temporary stream closes at the end of
        // its statement, so the text is on disk when Write returns.
        std::filesystem::create_directories((folder / file).parent_path());
        std::ofstream(folder / file) << text;
    }

public:
    void Press(const std::string& scene) {
        // The buttons live in the menu scene, so this works only while the menu is loaded. A
        // failed ASSERT leaves Press alone, not the test that called it.
        engine::GameObject* button = engine::FindByName("To" + scene);
        ASSERT_NE(button, nullptr) << scene;
        button->GetComponent<engine::ui::Button>()->Press();
    }

private:
    // Declared before the content, so it is destroyed after it.
    engine::testing::TempFolder folder{"pim-levels"};
    std::unique_ptr<engine::Content> content;
};

TEST_F(LoadingFailureContent, SceneThatIsNotThereIsRefusedWhileTheMenuStays) {
    struct Row {
        const char* name;
        const char* scene;
    };
    const Row rows[] = {{"not in the scene list", "nowhere"}, {"listed, without a file", "unmade"}};
    // Taken once for both rows: it proves that the same camera object survives, which a lookup by
    // name could not tell from a reloaded menu.
    const engine::Ref<engine::GameObject> menuCamera(engine::FindByName("MenuCamera"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogSink().Clear();
        Press(row.scene);
        // No frame has run since the click, so the refusal has to happen within the call itself.
        EXPECT_FALSE(LoadingScreen::IsSceneCurrentlyLoaded());
        // Longer than the loading screen's two-second wait, so a change started by mistake would
        // show in the story.
        StepSeconds(3.0);
        EXPECT_EQ(LogSink().Messages(engine::LogLevel::Error),
                  std::vector<std::string>{"No scene called \"" + std::string(row.scene) +
                                           "\", level loading ignored"});
        EXPECT_TRUE(story.empty());
        ASSERT_TRUE(menuCamera);
        EXPECT_TRUE(menuCamera->ActiveSelf());
    }
    Press("level1");
    StepSeconds(4.0);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"level1"});
}

TEST_F(LoadingFailureContent, BrokenOrVanishedSceneBringsTheMenuBack) {
    for (const char* scene : {"broken", "vanished"}) {
        SCOPED_TRACE(scene);
        LogSink().Clear();
        story.clear();
        Press(scene);
        StepSeconds(4.0);
        // Only this message is required; other errors logged on the way are accepted.
        EXPECT_TRUE(LogSink().Contains(
            engine::LogLevel::Error,
            "Could not load scene \"" + std::string(scene) + "\", going back to \"menu\""));
        // The menu returns while the loading screen is still the active scene, and exactly once.
        EXPECT_EQ(std::count(story.begin(), story.end(), "loaded menu [active loading]"), 1);
        EXPECT_EQ(story.back(), "unloaded loading [active menu]");
        EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"menu"});
        EXPECT_FALSE(LoadingScreen::IsSceneCurrentlyLoaded());
        // Looked up afresh, as the menu was unloaded and loaded again. The second round also
        // presses a button of this new menu.
        engine::GameObject* menuCamera = engine::FindByName("MenuCamera");
        ASSERT_NE(menuCamera, nullptr);
        EXPECT_TRUE(menuCamera->ActiveSelf());
    }
    // Drops the errors of the two failed loads, which would otherwise spoil the zero count at the
    // end.
    LogSink().Clear();
    Press("level1");
    StepSeconds(4.0);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"level1"});
    EXPECT_EQ(ErrorCount(), 0U);
}

}  // namespace
}  // namespace Pim::Levels::testing
