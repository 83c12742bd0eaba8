#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/core/testing/ExpectNear.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/Physics3DTypes.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/physics3d/pointer/PointerTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine::physics3d::testing {

using engine::testing::ExpectNear;

// A headless engine with a 3D world, and helpers that put colliders into it.
class Physics3DFixture : public engine::testing::EngineFixture {
public:
    Physics3DFixture() {
        TypeRegistry& types = TypeRegistry::Instance();
        render::RegisterRenderTypes(types);
        ui::RegisterUiTypes(types);
        RegisterPhysics3DTypes(types);
        RegisterPhysics3DPointerTypes(types);
        world.emplace(GetEngine());
    }
    void TearDown() override {
        // The world leaves the engine's systems before the engine goes.
        world.reset();
        EngineFixture::TearDown();
    }

    PhysicsWorld& World() { return *world; }
    // Drops the world, and makes a new one when `make`.
    void RemakeWorld(bool make) {
        world.reset();
        if (make) {
            world.emplace(GetEngine());
        }
    }

    static BoxCollider& Box(const std::string& name, const glm::vec3& position,
                            const glm::vec3& size = glm::vec3(1.0F)) {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    static SphereCollider& Ball(const std::string& name, const glm::vec3& position,
                                float radius = 0.5F) {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        auto& ball = object.AddComponent<SphereCollider>();
        ball.SetRadius(radius);
        return ball;
    }

    // The roots of a scene text, built as a scene file would be; fails the test on warnings.
    std::vector<Ref<GameObject>> Load(const std::string& objects) {
        const SceneLoadResult result = LoadSceneFromText(
            R"({"objects": [)" + objects + "]}", GetEngine().Scenes().ActiveScene(),
            SceneLoadOptions{"scenes/physics.scene.json", nullptr});
        EXPECT_TRUE(result.Parsed);
        EXPECT_EQ(result.WarningCount, 0U)
            << ::testing::PrintToString(LogSink().Messages(LogLevel::Warning));
        return result.Roots;
    }

    // Names of the colliders' objects, in order.
    static std::string Names(const std::vector<Collider*>& colliders) {
        std::string names;
        for (const Collider* collider : colliders) {
            names += (names.empty() ? "" : " ") + collider->GetGameObject().Name();
        }
        return names;
    }

private:
    std::optional<PhysicsWorld> world;
};

}  // namespace engine::physics3d::testing
