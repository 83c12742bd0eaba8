/*
 * Gives workshop tests a running engine, a scene built from text and one simulated finger. A test
 * loads a scene, then presses, moves, holds and lifts; each of these queues touch events where
 * needed and steps the engine so that they are handled. The finger's position is kept between
 * calls, so moves are relative and a lift happens where the last move ended. Pointer and drag
 * state is static and outlives a scene, so it is reset around each test and each load.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/ServiceSlot.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/input/UiInputBridge.h"
#include "game/framework/FrameworkTypes.h"
#include "game/input/PlayerInput.h"
#include "game/workshop/Draggable.h"
#include "game/workshop/WorkshopTypes.h"

namespace Pim::Testing {

// A workshop scene from text, driven by a finger through the input service as the app's window
// feeds it, at 20 frames a second.
class WorkshopFixture : public engine::testing::EngineFixture {
public:
    // Static because it runs while the base class is still being constructed.
    static engine::testing::EngineFixtureSettings TwentyFramesASecond() {
        engine::testing::EngineFixtureSettings settings;
        settings.FrameSeconds = 0.05;
        return settings;
    }

    WorkshopFixture() : EngineFixture(TwentyFramesASecond()) {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        Utils::RegisterFrameworkTypes(types);
        engine::ui::RegisterUiTypes(types);
        engine::render::RegisterRenderTypes(types);
        RegisterWorkshopTypes(types);
        Inputs::PlayerInput::ResetPointerState();
        Draggable::CurrentlyDragging = false;
        GetEngine().AddSystem(input);
        bridge = std::make_unique<engine::ui::UiInputBridge>(GetEngine());
    }

    void TearDown() override {
        // Taken down in the reverse of the order they were set up, while the engine is still
        // there.
        bridge.reset();
        GetEngine().RemoveSystem(input);
        EngineFixture::TearDown();
        Draggable::CurrentlyDragging = false;
    }

    // Replaces the scene loaded before, if any.
    void Load(const std::string& scene) {
        Unload();
        const engine::SceneLoadResult result =
            engine::LoadSceneFromText(scene, GetEngine().Scenes().ActiveScene());
        ASSERT_TRUE(result.Parsed);
        // Warnings fail the load too, so a scene that is meant to warn while loading cannot come
        // through here.
        ASSERT_EQ(result.WarningCount, 0U)
            << ::testing::PrintToString(LogSink().Messages(engine::LogLevel::Warning));
        roots = result.Roots;
        // Must come before the step, which lays out the UI for this screen size.
        engine::ui::SetUiScreenSize(glm::vec2(input.ScreenSize()));
        Step();  // everything starts and lays out
    }

    void Unload() {
        for (const engine::Ref<engine::GameObject>& root : roots) {
            // A test may already have destroyed a root, in which case there is nothing left to
            // remove.
            if (engine::GameObject* live = root.Get()) {
                // Destroyed at once, so a lookup by name after the next load cannot find an object
                // of the old scene.
                engine::DestroyImmediate(*live);
            }
        }
        roots.clear();
        Inputs::PlayerInput::ResetPointerState();
        Draggable::CurrentlyDragging = false;
    }

    static engine::GameObject& Object(const char* name) {
        // Inactive objects are found as well. The name must exist in the loaded scene.
        engine::GameObject* found = engine::FindByName(name, engine::IncludeInactive::Yes);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    // The finger's frames: down at `at`, then one move per frame by each step, then up.
    void Down(const glm::vec2& at) {
        finger = at;
        input.QueueTouchDown(0, finger);
        Step();
    }
    void Move(const glm::vec2& step, int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) {
            // Steps add up: four moves of (0, 20) end 80 pixels above the press.
            finger += step;
            input.QueueTouchMove(0, finger);
            Step();
        }
    }
    // Queues no event, so the touch stays down where it is while time passes.
    void Hold(int frames) { Step(frames); }
    void Up() {
        input.QueueTouchUp(0, finger);
        Step();
        Step();  // the ended touch is gone
    }

    engine::input::Input input;
    // Declared after `input`, which it refers to, so it is also destroyed before it.
    engine::ServiceInstall<engine::input::Input> installed{input};
    std::unique_ptr<engine::ui::UiInputBridge> bridge;
    glm::vec2 finger{0.0F};
    std::vector<engine::Ref<engine::GameObject>> roots;
};

}  // namespace Pim::Testing
