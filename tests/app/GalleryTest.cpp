// The gallery scene as the game plays it: its models, materials and camera, a fountain that
// sprays, and a door whose animator opens it when the button on the screen is tapped.
#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/GameRuntime.h"
#include "engine/anim/Animator.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenTarget.h"

namespace pim::app {
namespace {

class Gallery : public ::testing::Test {
protected:
    Gallery() {
        AppOptions options;
        options.Headless = true;
        options.Scene = "gallery";
        options.DataDir = data.Path().string();
        runtime = GameRuntime::Open(options,
                                    engine::render::OffscreenTarget::Create(
                                        GameRuntime::HEADLESS_WIDTH, GameRuntime::HEADLESS_HEIGHT),
                                    RunMode::Headless, errors);
    }

    void StepSeconds(const double seconds) {
        for (double passed = 0.0; passed < seconds - 1e-9; passed += AppOptions::FRAME_SECONDS) {
            runtime->Step(AppOptions::FRAME_SECONDS);
        }
    }

    const engine::testing::TempFolder data{"pim-gallery"};
    std::ostringstream errors;
    std::unique_ptr<GameRuntime> runtime;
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

}  // namespace
}  // namespace pim::app
