#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/SurfaceEffector2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/engine/physics2d/ContactRecorder.h"

namespace engine::physics2d::testing {

// The floor most stories stand on: a static box whose top is at y = 0.
inline const std::string FLOOR = R"({"name": "Floor", "transform": {"position": [0, -0.5]},
    "components": [{"type": "engine.physics2d.BoxCollider2D", "Size": [40, 1]}]})";

// A headless engine whose frames are one physics step each (0.02 s), with a 2D world and the
// physics types registered. Scenes come from JSON text, as content gives them.
class PhysicsFixture : public engine::testing::EngineFixture {
public:
    static constexpr double STEP = 0.02;

    PhysicsFixture() : EngineFixture(engine::testing::EngineFixtureSettings{STEP, STEP, 1}) {
        RegisterPhysics2DTypes(TypeRegistry::Instance());
        TypeRegistry::Instance().Register<ContactRecorder>();
        world = std::make_unique<PhysicsWorld2D>(GetEngine());
    }
    void TearDown() override {
        // Components let go of the world when the engine goes; the world goes first here so
        // that path is the one every test takes.
        world.reset();
        EngineFixture::TearDown();
    }

    // The roots of the scene text's objects (a JSON list of objects), built as a scene file is.
    std::vector<GameObject*> Load(const std::string& objects) {
        const SceneLoadResult result = LoadSceneFromText(
            R"({"objects": [)" + objects + "]}", GetEngine().Scenes().ActiveScene(),
            SceneLoadOptions{"scenes/test.scene.json", nullptr});
        EXPECT_TRUE(result.Parsed);
        std::vector<GameObject*> roots;
        for (const Ref<GameObject>& root : result.Roots) {
            roots.push_back(root.Get());
        }
        return roots;
    }

    // The object at the end of `path` ("Robot/Wheel" finds "Wheel") in the loaded scenes, active
    // or not. A missing one fails the test with the load's warnings, which say why.
    GameObject& Object(const std::string& path) {
        GameObject* found = FindByName(path.substr(path.rfind('/') + 1), IncludeInactive::Yes);
        if (found == nullptr) {
            Missing("no object " + path);
        }
        return *found;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* found = Object(path).GetComponent<T>();
        if (found == nullptr) {
            Missing("no such component on " + path);
        }
        return *found;
    }
    [[noreturn]] void Missing(const std::string& what) {
        ADD_FAILURE() << what;
        for (const std::string& warning : Warnings()) {
            ADD_FAILURE() << warning;
        }
        throw std::runtime_error(what);
    }

    std::vector<std::string> Warnings() { return LogSink().Messages(LogLevel::Warning); }

    // The frame the engine is in (what ContactRecorder writes down).
    int Frame() { return static_cast<int>(GetEngine().Time().FrameCount()); }

    PhysicsWorld2D& World() { return *world; }

    std::unique_ptr<PhysicsWorld2D> world;
};

}  // namespace engine::physics2d::testing
