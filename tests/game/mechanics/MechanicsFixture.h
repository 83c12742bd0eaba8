#pragma once

// A headless engine for the level mechanics: frames of 0.02 s, each one physics step, a 2D world,
// the mechanics, physics, animation and framework types and Test.Listener registered, and scenes
// loaded from scene text the way content reaches the game.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/audio/AudioTypes.h"
#include "game/framework/FrameworkTypes.h"
#include "game/mechanics/MechanicsTypes.h"
#include "tests/engine/content/ContentTestSupport.h"
#include "tests/game/mechanics/Listener.h"

namespace Pim::Testing {

// Wires an event to Test.Listener's Hear on the object at `path`.
inline std::string HeardBy(const std::string& path) {
    return R"([{"Target": {"ref": ")" + path +
           R"("}, "Component": "Test.Listener", "Method": "Hear"}])";
}

// Test.Listener objects, one per name, each after a comma (to follow other objects).
inline std::string Listeners(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += R"(, {"name": ")" + name + R"(", "components": [{"type": "Test.Listener"}]})";
    }
    return text;
}

// Each coordinate within `tolerance`.
inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected,
                       const float tolerance = 1e-4F) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A static floor whose top is at y = 0.
inline const std::string FLOOR = R"({"name": "Floor", "transform": {"position": [0, -0.5]},
    "components": [{"type": "engine.physics2d.BoxCollider2D", "Size": [40, 1]}]})";

class MechanicsFixture : public engine::testing::EngineFixture {
public:
    static constexpr double STEP = 0.02;

    MechanicsFixture() : EngineFixture(engine::testing::EngineFixtureSettings{STEP, STEP, 1}) {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        engine::physics2d::RegisterPhysics2DTypes(types);
        engine::RegisterAnimTypes(types);
        Utils::RegisterFrameworkTypes(types);
        Audio::RegisterAudioTypes(types);
        RegisterMechanicsTypes(types);
        types.Register<Listener, Character>();
        Heard().clear();
        world = std::make_unique<engine::physics2d::PhysicsWorld2D>(GetEngine());
    }
    void TearDown() override {
        world.reset();
        EngineFixture::TearDown();
    }

    // Loads the objects (a JSON list's contents) as a scene file; fails the test on a parse
    // error or a warning, which would mean content no longer reads as the docs say.
    void Load(const std::string& objects) {
        const engine::SceneLoadResult result = engine::LoadSceneFromText(
            R"({"objects": [)" + objects + "]}", GetEngine().Scenes().ActiveScene(),
            engine::SceneLoadOptions{"scenes/mechanics.scene.json"});
        ASSERT_TRUE(result.Parsed);
        ASSERT_EQ(result.WarningCount, 0U) << LogSink().Messages(engine::LogLevel::Warning).front();
    }

    // Destroys every object of the active scene at once, for the next row of a table.
    void ClearScene() {
        engine::Scene& scene = GetEngine().Scenes().ActiveScene();
        while (scene.RootCount() > 0) {
            engine::DestroyImmediate(scene.GetRoot(0));
        }
        Heard().clear();
    }

    engine::GameObject* Object(const std::string& path) {
        return content_test::FindObjectAt(GetEngine().Scenes().ActiveScene(), path);
    }

    template <class T>
    T& Get(const std::string& path) {
        return content_test::ComponentAt<T>(GetEngine().Scenes().ActiveScene(), path);
    }

    // Steps until the story holds `line`.
    bool StepUntilHeard(const std::string& line, const int limit = 500) {
        return StepUntil(
            [&] { return std::find(Heard().begin(), Heard().end(), line) != Heard().end(); },
            limit);
    }

    std::vector<std::string> Warnings() { return LogSink().Messages(engine::LogLevel::Warning); }

    engine::physics2d::PhysicsWorld2D& World() { return *world; }

    std::unique_ptr<engine::physics2d::PhysicsWorld2D> world;
};

}  // namespace Pim::Testing
