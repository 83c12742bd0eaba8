// A finger on 3D objects as the game plays it: the app's 3D world, a perspective camera with a
// pointer raycaster, and scripted touches through the input service. A tap on a turned cube runs
// the click listener the scene wires to it; a press on the robot drags it, one beside it does not.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/GameRuntime.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/input/DragCharacter.h"
#include "tests/app/HeadlessSceneFixture.h"

namespace pim::app {
namespace {

constexpr const char* SCENE = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera",
   "transform": {"position": [0, 3, -9], "rotation": [15, 0, 0]}, "components": [
     {"type": "engine.render.Camera", "Projection": "Perspective", "FieldOfView": 35,
      "NearClip": 0.3, "FarClip": 100},
     {"type": "engine.physics3d.PhysicsRaycaster"}]},
  {"name": "EventSystem", "components": [{"type": "engine.ui.EventSystem"}]},
  {"name": "Gem", "components": [{"type": "Pim.Utils.ToggleActive"}]},
  {"name": "Cube", "transform": {"position": [-2, 0, 0], "rotation": [20, 30, 0],
                                 "scale": [1.5, 1.5, 1.5]}, "components": [
     {"type": "engine.physics3d.BoxCollider"},
     {"type": "engine.ui.PointerEvents",
      "PointerClick": [{"Target": {"ref": "Gem"}, "Component": "Pim.Utils.ToggleActive",
                        "Method": "ToggleObjectActive"}]}]},
  {"name": "Robot", "transform": {"position": [2, 0, 1]}, "components": [
     {"type": "engine.physics3d.CapsuleCollider", "Radius": 0.5, "Height": 2},
     {"type": "Pim.Inputs.DragCharacter", "Radius": 50, "Character": {"ref": "Robot"}}]}
]})";

// A crate that a finger picks up: the touch router hands its select and release to the crate's
// InputEvent, which switches the lamp off while the crate is held.
constexpr const char* LIFT_SCENE = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera",
   "transform": {"position": [0, 3, -9], "rotation": [15, 0, 0]}, "components": [
     {"type": "engine.render.Camera", "Projection": "Perspective", "FieldOfView": 35,
      "NearClip": 0.3, "FarClip": 100}]},
  {"name": "EventSystem", "components": [{"type": "engine.ui.EventSystem"}]},
  {"name": "InputManager", "components": [{"type": "Pim.Inputs.InputManager"}]},
  {"name": "Lamp", "components": [{"type": "Pim.Utils.ToggleActive"}]},
  {"name": "Crate", "components": [
     {"type": "engine.physics3d.BoxCollider"},
     {"type": "Pim.Inputs.InputEvent",
      "OnSelect": [{"Target": {"ref": "Lamp"}, "Component": "Pim.Utils.ToggleActive",
                    "Method": "ToggleObjectActive"}],
      "OnRelease": [{"Target": {"ref": "Lamp"}, "Component": "Pim.Utils.ToggleActive",
                     "Method": "ToggleObjectActive"}]}]}
]})";

// The scenes in a content folder of their own, written before the runtime opens one.
struct TapContent {
    TapContent() {
        const auto scenes = folder.Path() / "content" / "scenes";
        std::filesystem::create_directories(scenes);
        std::ofstream(scenes / "taps.scene.json") << SCENE;
        std::ofstream(scenes / "lift.scene.json") << LIFT_SCENE;
    }
    const engine::testing::TempFolder folder{"pim-tap-3d"};
};

class TapIn3D : public TapContent, public testing::HeadlessSceneFixture {
protected:
    TapIn3D() : HeadlessSceneFixture("taps", (folder.Path() / "content").string()) {}

    // Where the camera shows a world point, in pixels.
    static glm::vec2 OnScreen(const glm::vec3& world) {
        return glm::vec2(engine::render::Camera::Main()->WorldToScreenPoint(world));
    }
    void Play(const std::string& script) {
        player = std::make_unique<engine::input::InputScriptPlayer>(
            engine::input::ParseInputScript(script).Entries);
        player->Play(runtime->Input());
    }
    static std::string Px(const glm::vec2& at) {
        return "[" + std::to_string(at.x) + ", " + std::to_string(at.y) + "]";
    }

    std::unique_ptr<engine::input::InputScriptPlayer> player;
};

TEST_F(TapIn3D, ATapOnACubeRunsItsListenerAndAPressOnTheRobotDragsIt) {
    ASSERT_NE(runtime, nullptr) << errors.str();
    StepSeconds(0.1);
    ASSERT_EQ(runtime->ActiveSceneName(), "taps");
    ASSERT_NE(engine::physics3d::PhysicsWorld::Current(), nullptr);
    EXPECT_EQ(engine::physics3d::PhysicsWorld::Current()->ColliderCount(), 2U);
    engine::GameObject* gem = engine::FindByName("Gem");
    ASSERT_NE(gem, nullptr);
    auto* drag = engine::FindObjectOfType<Pim::Inputs::DragCharacter>();
    ASSERT_NE(drag, nullptr);

    const glm::vec2 cube = OnScreen({-2, 0, 0});
    const glm::vec2 robot = OnScreen({2, 0, 1});
    // Well above the cube on the screen nothing is hit.
    Play(R"({"at": 0.05, "tap": )" + Px(cube + glm::vec2(0, 250)) + R"(, "units": "px"})");
    StepSeconds(0.2);
    EXPECT_TRUE(gem->ActiveSelf());
    Play(R"({"at": 0.05, "tap": )" + Px(cube) + R"(, "units": "px"})");
    StepSeconds(0.2);
    EXPECT_FALSE(gem->ActiveSelf()) << "the cube's click listener ran";

    // A press on the robot slid 40 px right drags it that far: 40 of 50 px is 0.8 at most.
    const auto furthestRight = [&](const glm::vec2& from) {
        Play(R"({"at": 0.05, "drag": {"from": )" + Px(from) + R"(, "to": )" +
             Px(from + glm::vec2(40, 0)) + R"(, "seconds": 0.2}, "units": "px"})");
        float furthest = 0.0F;
        for (int frame = 0; frame < 30; ++frame) {
            runtime->Step(AppOptions::FRAME_SECONDS);
            furthest = std::max(furthest, drag->GetRaw().x);
        }
        return furthest;
    };
    EXPECT_NEAR(furthestRight(robot), 0.8F, 0.05F);
    EXPECT_EQ(drag->GetRaw(), glm::vec2(0.0F)) << "lifted";
    // The same slide starting beside the robot drags nothing.
    EXPECT_EQ(furthestRight(robot + glm::vec2(150, 0)), 0.0F);
    StepSeconds(0.3);
    EXPECT_EQ(runtime->Warnings(), 0);
    EXPECT_EQ(runtime->Errors(), 0);
}

class LiftIn3D : public TapContent, public testing::HeadlessSceneFixture {
protected:
    LiftIn3D() : HeadlessSceneFixture("lift", (folder.Path() / "content").string()) {}
};

// A scripted finger on the crate, through the game's own input service: the lamp goes off with
// the grab and on again with the release, and a finger beside the crate grabs nothing.
TEST_F(LiftIn3D, AFingerOnTheCrateGrabsItUntilItLifts) {
    ASSERT_NE(runtime, nullptr) << errors.str();
    StepSeconds(0.1);
    ASSERT_EQ(runtime->ActiveSceneName(), "lift");
    engine::GameObject* lamp = engine::FindByName("Lamp", engine::IncludeInactive::Yes);
    ASSERT_NE(lamp, nullptr);
    const glm::vec2 crate =
        glm::vec2(engine::render::Camera::Main()->WorldToScreenPoint(glm::vec3(0.0F)));
    const auto drag = [&](const glm::vec2& from) {
        engine::input::InputScriptPlayer player(
            engine::input::ParseInputScript(
                R"({"at": 0.05, "drag": {"from": [)" + std::to_string(from.x) + ", " +
                std::to_string(from.y) + R"(], "to": [)" + std::to_string(from.x + 60.0F) + ", " +
                std::to_string(from.y) + R"(], "seconds": 0.3}, "units": "px"})")
                .Entries);
        player.Play(runtime->Input());
        bool offWhileHeld = false;
        for (int frame = 0; frame < 30; ++frame) {
            runtime->Step(AppOptions::FRAME_SECONDS);
            offWhileHeld = offWhileHeld || !lamp->ActiveSelf();
        }
        return offWhileHeld;
    };
    EXPECT_TRUE(drag(crate)) << "held: the lamp is off";
    EXPECT_TRUE(lamp->ActiveSelf()) << "released: on again";
    EXPECT_FALSE(drag(crate + glm::vec2(300.0F, 0.0F))) << "beside the crate nothing is grabbed";
    EXPECT_EQ(runtime->Warnings(), 0);
    EXPECT_EQ(runtime->Errors(), 0);
}

}  // namespace
}  // namespace pim::app
