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
#include "engine/physics3d/Physics3DTypes.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SpringJoint.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "tests/engine/physics3d/ContactRecorder3D.h"

namespace engine::physics3d::testing {

// The floor most stories stand on: a fixed box whose top is at y = 0.
inline const std::string FLOOR = R"({"name": "Floor", "transform": {"position": [0, -0.5, 0]},
    "components": [{"type": "engine.physics3d.BoxCollider", "Size": [40, 1, 40]}]})";

// A headless engine whose frames are one physics step each (0.02 s), with a 3D world and the
// physics types registered. Scenes come from JSON text, as content gives them.
class BodyFixture : public engine::testing::EngineFixture {
public:
    static constexpr double STEP = 0.02;

    BodyFixture() : EngineFixture(engine::testing::EngineFixtureSettings{STEP, STEP, 1}) {
        TypeRegistry& types = TypeRegistry::Instance();
        render::RegisterRenderTypes(types);
        RegisterPhysics3DTypes(types);
        types.Register<ContactRecorder3D>();
        world = std::make_unique<PhysicsWorld>(GetEngine());
    }
    void TearDown() override {
        world.reset();
        EngineFixture::TearDown();
    }

    // The roots of the scene text's objects (a JSON list of objects), built as a scene file is.
    void Load(const std::string& objects) {
        const SceneLoadResult result = LoadSceneFromText(
            R"({"objects": [)" + objects + "]}", GetEngine().Scenes().ActiveScene(),
            SceneLoadOptions{"scenes/test.scene.json", nullptr});
        EXPECT_TRUE(result.Parsed);
    }

    GameObject& Object(const std::string& name) {
        GameObject* found = FindByName(name, IncludeInactive::Yes);
        if (found == nullptr) {
            ADD_FAILURE() << "no object " << name << ": " << ::testing::PrintToString(Warnings());
            throw std::runtime_error("no object " + name);
        }
        return *found;
    }
    template <class T>
    T& Get(const std::string& name) {
        T* found = Object(name).GetComponent<T>();
        if (found == nullptr) {
            ADD_FAILURE() << "no such component on " << name;
            throw std::runtime_error("no such component on " + name);
        }
        return *found;
    }
    Rigidbody& Body(const std::string& name) { return Get<Rigidbody>(name); }
    ContactRecorder3D& Recorder(const std::string& name) { return Get<ContactRecorder3D>(name); }
    glm::vec3 Position(const std::string& name) { return Object(name).GetTransform().Position(); }

    std::vector<std::string> Warnings() { return LogSink().Messages(LogLevel::Warning); }
    int Frame() { return static_cast<int>(GetEngine().Time().FrameCount()); }

    PhysicsWorld& World() { return *world; }

    std::unique_ptr<PhysicsWorld> world;
};

}  // namespace engine::physics3d::testing
