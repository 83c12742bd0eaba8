// The examples of the content guide (docs/*.md) are content: each JSON block, under the file name
// the text gives it, is put into a copy of the game's content folder and loaded there, so a guide
// that names a type, field or method that does not exist fails here. The guide's complete example
// is a level: with the guide's scene list it is level 3, opens through the loading screen, and
// its switch and its way home work.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/SoundLibraryContent.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/render/MaterialAsset.h"
#include "engine/text/Strings.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LoadingScreen.h"
#include "tests/game/levels/LevelContentFixture.h"

namespace Pim::Levels::testing {
namespace {

struct DocExample {
    std::string Where;  // "content.md:42"
    std::string File;   // the content path the text gives it, or empty
    std::string Text;
};

// The ```json blocks of a markdown file. Each is named by the last `<path>.json` in backticks in
// the prose before it (since the previous block).
std::vector<DocExample> JsonExamples(const std::filesystem::path& markdown) {
    static const std::regex fileName("`([^`\\s]+\\.json)`");
    std::ifstream in(markdown);
    std::vector<DocExample> found;
    std::string prose;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos || line.compare(indent, 3, "```") != 0) {
            prose += line + "\n";
            continue;
        }
        const bool json = line.compare(indent, 7, "```json") == 0;
        DocExample example{markdown.filename().string() + ":" + std::to_string(number), "", ""};
        for (auto match = std::sregex_iterator(prose.begin(), prose.end(), fileName);
             match != std::sregex_iterator(); ++match) {
            example.File = (*match)[1].str();
        }
        while (std::getline(in, line)) {
            ++number;
            if (line.find("```") != std::string::npos) {
                break;
            }
            example.Text += line.substr(std::min(indent, line.size())) + "\n";
        }
        if (json) {
            found.push_back(example);
        }
        prose.clear();
    }
    return found;
}

std::vector<DocExample> AllJsonExamples() {
    std::vector<DocExample> all;
    for (const auto& entry : std::filesystem::directory_iterator(PIM_DOCS_ROOT)) {
        if (entry.path().extension() == ".md") {
            const std::vector<DocExample> examples = JsonExamples(entry.path());
            all.insert(all.end(), examples.begin(), examples.end());
        }
    }
    return all;
}

// A copy of the game's content with the guide's examples written over it.
class GuideContent {
protected:
    GuideContent() {
        std::filesystem::copy(PIM_CONTENT_ROOT, folder.Path(),
                              std::filesystem::copy_options::recursive);
        for (const DocExample& example : examples) {
            if (!example.File.empty()) {
                const auto path = folder.Path() / example.File;
                std::filesystem::create_directories(path.parent_path());
                const std::string text = WithShippedSounds(example);
                std::ofstream(path) << text;
            }
        }
    }

    const std::vector<DocExample> examples = AllJsonExamples();
    const engine::testing::TempFolder folder{"pim-content-docs"};

private:
    // The guide shows a few sound groups, not the shipped list: they are laid over it, so the
    // shipped scenes keep every sound they play. Other examples stand as they are written.
    std::string WithShippedSounds(const DocExample& example) const {
        if (example.File != "data/SoundGroups.json") {
            return example.Text;
        }
        std::ifstream shippedFile(folder.Path() / example.File);
        nlohmann::json shipped = nlohmann::json::parse(shippedFile, nullptr, false);
        const nlohmann::json shown = nlohmann::json::parse(example.Text, nullptr, false);
        if (!shipped.is_object() || !shown.is_object()) {
            return example.Text;
        }
        shipped.merge_patch(shown);
        return shipped.dump(2);
    }
};

class ContentDocs : public GuideContent, public LevelContentFixture {
protected:
    ContentDocs() : LevelContentFixture(folder.Path()) {}

    // The name a content file is found by: its file name without the kind's suffix.
    static std::string AssetName(const std::string& file, const std::string& suffix) {
        const std::string name = std::filesystem::path(file).filename().string();
        return name.substr(0, name.size() - suffix.size());
    }
    static bool EndsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    }
    bool IsScene(const std::string& name) const {
        return content->Catalogue().FindFile(engine::AssetKind::Scene, name) != nullptr;
    }
};

TEST_F(ContentDocs, EveryJsonExampleLoadsWithoutAWarning) {
    ASSERT_GE(examples.size(), 4U) << "the guide's examples were not found in " PIM_DOCS_ROOT;
    for (const DocExample& example : examples) {
        SCOPED_TRACE(example.Where + " " + example.File);
        ASSERT_FALSE(example.File.empty()) << "the text before the example names no file";
        LogSink().Clear();
        const auto json = nlohmann::json::parse(example.Text, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << "not JSON";
        if (EndsWith(example.File, ".scene.json")) {
            const std::string scene = AssetName(example.File, ".scene.json");
            OpenScene(scene);
            EXPECT_EQ(LoadedScenes(), std::vector<std::string>{scene});
            EXPECT_GT(GetEngine().Scenes().ActiveScene().RootCount(), 0U);
        } else if (EndsWith(example.File, ".template.json")) {
            engine::GameObject* copy =
                engine::InstantiateTemplate(AssetName(example.File, ".template.json"));
            ASSERT_NE(copy, nullptr);
            engine::DestroyImmediate(*copy);
        } else if (example.File == "data/SceneList.json") {
            SceneList::ReloadAsset();
            EXPECT_EQ(SceneList::GetScenes(), json["Scenes"].get<std::vector<std::string>>());
            for (const std::string& scene : SceneList::GetScenes()) {
                EXPECT_TRUE(IsScene(scene)) << scene;
            }
        } else if (example.File == "data/BuildList.json") {
            for (const std::string& scene : json.get<std::vector<std::string>>()) {
                EXPECT_TRUE(IsScene(scene)) << scene;
            }
        } else if (example.File == "data/SoundGroups.json") {
            const engine::audio::SoundLibrary sounds =
                engine::audio::LoadSoundLibrary(content->Catalogue());
            EXPECT_EQ(sounds.Problems, std::vector<std::string>{});
        } else if (example.File.starts_with("data/materials/")) {
            EXPECT_NE(engine::render::MaterialAsset::Load(content->Catalogue(),
                                                          AssetName(example.File, ".json")),
                      nullptr);
        } else if (example.File.starts_with("data/animators/")) {
            // A controller (it has layers) or a clip, read as the animator reads them.
            const std::string name = AssetName(example.File, ".json");
            const std::optional<std::string> text =
                content->Catalogue().ReadText(engine::AssetKind::Data, name);
            ASSERT_TRUE(text.has_value());
            if (text->find("\"layers\"") != std::string::npos) {
                EXPECT_EQ(engine::AnimatorController::FromJsonText(*text).Problems,
                          std::vector<std::string>{});
            } else {
                std::string error;
                EXPECT_TRUE(engine::AnimationClip::FromJsonText(*text, error).has_value()) << error;
            }
        } else if (example.File.starts_with(engine::text::STRING_TABLE_FOLDER)) {
            // A new language's table has a text for every key of the Swedish one.
            const auto tables = engine::text::Strings::LoadTables(content->Catalogue());
            const auto table = tables.find(AssetName(example.File, ".json"));
            ASSERT_NE(table, tables.end());
            for (const auto& [key, text] : tables.at("sv").All()) {
                EXPECT_NE(table->second.Find(key), nullptr) << key;
            }
            EXPECT_EQ(table->second.Size(), tables.at("sv").Size());
        } else {
            ADD_FAILURE() << "no check for this kind of file; add one here";
        }
        EXPECT_EQ(WarningCount(), 0U);
        EXPECT_EQ(ErrorCount(), 0U);
    }
}

// The recipe for a new level, followed with the guide's own example: the scene list makes it
// level 3; it opens through the loading screen; a tap on its switch lights the bulb and shows the
// gem; the back key takes the child up to the menu.
TEST_F(ContentDocs, TheCompleteExampleIsLevelThreeAndLeadsBackToTheMenu) {
    SceneList::ReloadAsset();
    ASSERT_EQ(LevelManager::GetLevel(3), "level3");
    OpenScene("menu");
    LoadingScreen::LoadLevel(SceneChange::ToScene("level3", ElevatorDirection::Down));
    StepSeconds(4.0);
    ASSERT_EQ(LoadedScenes(), std::vector<std::string>{"level3"});

    engine::GameObject* switchObject = engine::FindByName("Switch");
    ASSERT_NE(switchObject, nullptr);
    const glm::vec2 at =
        switchObject->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center();
    Input().QueueTouchDown(0, at);
    Step();
    Input().QueueTouchUp(0, at);
    Step();
    const engine::GameObject* gem = engine::FindByName("Gem", engine::IncludeInactive::Yes);
    const engine::GameObject* bulb = engine::FindByName("Bulb", engine::IncludeInactive::Yes);
    ASSERT_NE(gem, nullptr);
    ASSERT_NE(bulb, nullptr);
    EXPECT_TRUE(gem->ActiveSelf());
    EXPECT_TRUE(bulb->ActiveSelf());

    story.clear();
    Input().QueueKey(engine::input::KeyCode::Back, true);
    Step();
    Input().QueueKey(engine::input::KeyCode::Back, false);
    StepSeconds(4.0);
    EXPECT_EQ(story, (std::vector<std::string>{
                         "loaded loading [active level3]", "unloaded level3 [active loading]",
                         "loaded menu [active loading]", "unloaded loading [active menu]"}));
    EXPECT_EQ(WarningCount(), 0U);
    EXPECT_EQ(ErrorCount(), 0U);
}

}  // namespace
}  // namespace Pim::Levels::testing
