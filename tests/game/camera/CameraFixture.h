#pragma once

// A headless engine for the cameras and effects: frames of 0.02 s and physics steps of 0.02 s
// by default (one step a frame, so a story counts both at once), the game's camera, particle and
// framework, render and UI types and the content tests' probe registered, and scenes loaded from
// scene text the way content reaches the game.

#include <cmath>
#include <string>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/core/testing/ExpectNear.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/framework/FrameworkTypes.h"
#include "tests/engine/content/ContentTestSupport.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace Pim::Testing {

inline engine::testing::EngineFixtureSettings PhysicsFrames(double frameSeconds = 0.02) {
    engine::testing::EngineFixtureSettings settings;
    settings.FrameSeconds = frameSeconds;
    settings.FixedDeltaSeconds = 0.02;
    return settings;
}

using engine::testing::ExpectNear;

class CameraFixture : public engine::testing::EngineFixture {
protected:
    explicit CameraFixture(const engine::testing::EngineFixtureSettings& settings = PhysicsFrames())
        : EngineFixture(settings) {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        Utils::RegisterFrameworkTypes(types);
        engine::particles::RegisterParticleTypes(types);
        engine::render::RegisterRenderTypes(types);
        engine::ui::RegisterUiTypes(types);
        RegisterCameraTypes(types);
        reflect_test::RegisterTestTypes();
        reflect_test::Story().clear();
    }

public:
    // Loads `text` as a scene file into the active scene; fails the test on a parse error or a
    // warning, which would mean content no longer reads as the docs say.
    void Load(const std::string& text) {
        const engine::SceneLoadResult result =
            engine::LoadSceneFromText(text, GetEngine().Scenes().ActiveScene(),
                                      engine::SceneLoadOptions{"scenes/effects.scene.json"});
        ASSERT_TRUE(result.Parsed);
        ASSERT_EQ(result.WarningCount, 0U) << LogSink().Messages(engine::LogLevel::Warning).front();
    }

    // Destroys every object of the active scene at once, for the next row of a table.
    void ClearScene() { content_test::ClearScene(GetEngine().Scenes().ActiveScene()); }

    // The object at `path` ("Rig/Camera") in the active scene, or null.
    engine::GameObject* Object(const std::string& path) {
        return content_test::FindObjectAt(GetEngine().Scenes().ActiveScene(), path);
    }

    // The first T on the object at `path`; fails the test when there is none.
    template <class T>
    T& Get(const std::string& path) {
        return content_test::ComponentAt<T>(GetEngine().Scenes().ActiveScene(), path);
    }

    // Physics steps run so far.
    int PhysicsSteps() {
        const engine::GameTime& time = GetEngine().Time();
        return static_cast<int>(std::lround(time.FixedTime() / time.FixedDeltaTime()));
    }
};

}  // namespace Pim::Testing
