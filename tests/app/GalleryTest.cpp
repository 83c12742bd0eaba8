// The gallery scene as the game plays it: its models, materials and camera, a fountain that
// sprays, a door whose animator opens it when the button on the screen is tapped, texts that
// wrap, shrink and come in bold and italic, and a sign standing in the scene whose button
// changes its heading.
#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/Strings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UiDrawCommand.h"
#include "tests/app/HeadlessSceneFixture.h"

namespace pim::app {
namespace {

// The object at "Root/Child/...", or null.
engine::GameObject* ByPath(const std::string& path) {
    const std::size_t slash = path.find('/');
    engine::GameObject* root = engine::FindByName(path.substr(0, slash));
    if (root == nullptr || slash == std::string::npos) {
        return root;
    }
    engine::Transform* found = root->GetTransform().Find(path.substr(slash + 1));
    return found != nullptr ? &found->GetGameObject() : nullptr;
}

class Gallery : public testing::HeadlessSceneFixture {
protected:
    Gallery() : HeadlessSceneFixture("gallery") {}

    void Tap(const glm::vec2& pixels, const double seconds = 0.3) {
        engine::input::InputScriptPlayer player(
            engine::input::ParseInputScript("{\"at\": 0.05, \"tap\": [" + std::to_string(pixels.x) +
                                            ", " + std::to_string(pixels.y) +
                                            "], \"units\": \"px\"}")
                .Entries);
        player.Play(runtime->Input());
        StepSeconds(seconds);
    }

    // The text on the object at `path` and the lines it draws.
    struct Drawn {
        engine::ui::Text* Text = nullptr;
        engine::ui::UiRect Rect;
        std::vector<engine::ui::UiDrawCommand> Lines;
    };
    static Drawn DrawnText(const std::string& path) {
        Drawn drawn;
        engine::GameObject* object = ByPath(path);
        EXPECT_NE(object, nullptr) << path;
        drawn.Text = object != nullptr ? object->GetComponent<engine::ui::Text>() : nullptr;
        if (drawn.Text == nullptr) {
            return drawn;
        }
        drawn.Rect = drawn.Text->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        drawn.Text->AppendDrawCommands(drawn.Rect, std::nullopt, drawn.Lines);
        return drawn;
    }
};

// It loads without a word in the log, through a perspective camera, its parts tinted in several
// colours under one material and one of them under the matcap shader, every part in view.
TEST_F(Gallery, LoadsQuietlyWithItsModelsMaterialsAndCamera) {
    ASSERT_NE(runtime, nullptr) << errors.str();
    StepSeconds(0.25);
    ASSERT_EQ(runtime->ActiveSceneName(), "gallery");
    EXPECT_EQ(runtime->Warnings(), 0);
    EXPECT_EQ(runtime->Errors(), 0);

    const engine::render::Camera* camera = engine::render::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Projection, engine::render::CameraProjection::Perspective);

    std::set<std::string> tints;
    std::set<std::string> shaders;
    int parts = 0;
    for (engine::render::MeshRenderer* renderer :
         engine::FindObjectsOfType<engine::render::MeshRenderer>()) {
        SCOPED_TRACE(renderer->GetGameObject().Name());
        ++parts;
        const engine::render::MeshFilter* filter =
            renderer->GetComponent<engine::render::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->Mesh().Problem(), "");
        EXPECT_GE(renderer->MaterialCount(), filter->Mesh().SubMeshCount());
        const engine::render::Material& first = *renderer->SubMeshMaterial(0);
        shaders.insert(first.Shader());
        if (first.Name() == "RobotPart (Instance)") {
            const engine::Color tint = first.GetColor("_Tint");
            tints.insert(std::to_string(tint.R) + "," + std::to_string(tint.G) + "," +
                         std::to_string(tint.B));
        }
        // Every part is in the camera's view.
        const glm::vec3 screen = camera->WorldToScreenPoint(renderer->WorldBounds().Center());
        EXPECT_GT(screen.z, camera->NearClip);
        EXPECT_TRUE(camera->PixelRect().Contains(glm::vec2(screen)));
    }
    EXPECT_GE(parts, 5);
    EXPECT_GE(tints.size(), 4U);
    EXPECT_EQ(shaders, (std::set<std::string>{"matcap", "mesh_lit"}));
}

// Half a second in, the fountain sprays upwards and the door is shut; a tap on the button at the
// lower right sets the door animator's trigger, and its clip slides the panel aside.
TEST_F(Gallery, TheFountainSpraysAndATapOnTheButtonOpensTheDoor) {
    ASSERT_NE(runtime, nullptr) << errors.str();
    StepSeconds(0.5);
    const auto* fountain = engine::FindObjectOfType<engine::particles::ParticleSystem>();
    ASSERT_NE(fountain, nullptr);
    EXPECT_GT(fountain->ParticleCount(), 20U);
    const float nozzle = fountain->GetTransform().Position().y;
    float highest = nozzle;
    for (const engine::particles::Particle& particle : fountain->Particles()) {
        highest = std::max(highest, particle.Position.y);
    }
    EXPECT_GT(highest, nozzle + 1.0f);

    engine::GameObject* door = engine::FindByName("Door");
    ASSERT_NE(door, nullptr);
    const engine::Transform* panel = door->GetTransform().Find("Panel");
    ASSERT_NE(panel, nullptr);
    const auto* animator = door->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).Name, "Shut");
    EXPECT_FLOAT_EQ(panel->LocalPosition().x, 0.0f);

    // The button's centre: 110 px from the right and the bottom of the 1280 x 720 screen.
    engine::input::InputScriptPlayer player(
        engine::input::ParseInputScript(R"({"at": 0.1, "tap": [1170, 110], "units": "px"})")
            .Entries);
    player.Play(runtime->Input());
    StepSeconds(0.3);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).Name, "Opening");
    const float partWay = panel->LocalPosition().x;
    EXPECT_GT(partWay, 0.0f);
    EXPECT_LT(partWay, 1.3f);
    StepSeconds(1.0);
    EXPECT_NEAR(panel->LocalPosition().x, 1.3f, 1e-4f);
    EXPECT_EQ(runtime->Warnings(), 0);
}

// The texts come from content as they are drawn: the story wraps into lines that each fit its
// box and together say all of it; the caption shrinks to a size between its two at which its
// two lines fit; the sign's label is bold and fits its button, its heading italic.
TEST_F(Gallery, ItsTextsWrapShrinkAndComeInBoldAndItalic) {
    ASSERT_NE(runtime, nullptr) << errors.str();
    StepSeconds(0.1);
    const auto fits = [](const Drawn& drawn) {
        for (const engine::ui::UiDrawCommand& line : drawn.Lines) {
            SCOPED_TRACE(line.Text);
            EXPECT_LE(engine::ui::MeasureTextWidth(line.Text, line.FontSizePixels, line.Style),
                      drawn.Rect.Size.x);
        }
    };

    const Drawn story = DrawnText("Canvas/Story");
    ASSERT_NE(story.Text, nullptr);
    ASSERT_GE(story.Lines.size(), 3U);
    fits(story);
    std::string joined;
    for (const engine::ui::UiDrawCommand& line : story.Lines) {
        joined += (joined.empty() ? "" : " ") + line.Text;
    }
    EXPECT_EQ(joined, story.Text->Value);

    const Drawn caption = DrawnText("Canvas/Caption");
    ASSERT_NE(caption.Text, nullptr);
    ASSERT_EQ(caption.Lines.size(), 2U);
    EXPECT_LT(caption.Lines[0].FontSizePixels, caption.Text->FontSize);
    EXPECT_GE(caption.Lines[0].FontSizePixels, caption.Text->MinFontSize);
    EXPECT_EQ(caption.Lines[0].Style, engine::ui::FontStyle::BoldItalic);
    fits(caption);

    const Drawn label = DrawnText("Sign/Press/Label");
    ASSERT_EQ(label.Lines.size(), 1U);
    EXPECT_EQ(label.Lines[0].Style, engine::ui::FontStyle::Bold);
    EXPECT_EQ(label.Lines[0].Text, label.Text->Value);
    fits(label);
    const Drawn heading = DrawnText("Sign/Heading");
    ASSERT_EQ(heading.Lines.size(), 1U);
    EXPECT_EQ(heading.Lines[0].Style, engine::ui::FontStyle::Italic);
    EXPECT_EQ(runtime->Warnings(), 0);
}

// The sign stands turned in the scene at the upper right; a tap beside it and a tap on its board
// leave its heading; a tap where the camera shows its button presses it.
TEST_F(Gallery, ATapOnTheSignsButtonChangesItsHeading) {
    ASSERT_NE(runtime, nullptr) << errors.str();
    StepSeconds(0.2);
    const engine::ui::Text* heading = ByPath("Sign/Heading")->GetComponent<engine::ui::Text>();
    const std::string before = heading->Value;
    const std::string pressed = engine::text::Strings::Current().Text("gallery.pressed");
    ASSERT_NE(before, pressed);

    // Where the sign's camera shows the middle of the button and a point on the board below it.
    engine::ui::Canvas* sign = ByPath("Sign")->GetComponent<engine::ui::Canvas>();
    const engine::render::Camera* camera = engine::render::Camera::Main();
    const auto onScreen = [&](const std::string& path, const glm::vec2& share) {
        const engine::ui::UiRect rect =
            ByPath(path)->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        const glm::vec2 plane = rect.Min + rect.Size * share;
        return glm::vec2(
            camera->WorldToScreenPoint(glm::vec3(sign->PlaneToWorld() * glm::vec4(plane, 0, 1))));
    };
    const glm::vec2 button = onScreen("Sign/Press", {0.5F, 0.5F});
    const glm::vec2 board = onScreen("Sign", {0.5F, 0.08F});

    for (const glm::vec2& miss : {button + glm::vec2(-400.0F, 0.0F), board}) {
        SCOPED_TRACE(std::to_string(miss.x) + ", " + std::to_string(miss.y));
        Tap(miss);
        EXPECT_EQ(heading->Value, before);
    }
    Tap(button);
    EXPECT_EQ(heading->Value, pressed);
    EXPECT_EQ(runtime->Warnings(), 0);
}

}  // namespace
}  // namespace pim::app
