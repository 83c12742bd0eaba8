#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/core/testing/ExpectNear.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/NavWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"

namespace engine::nav::testing {

using engine::testing::ExpectNear;

// A headless engine with a navigation world, and scene text to build floors from.
class NavFixture : public engine::testing::EngineFixture {
public:
    NavFixture() {
        TypeRegistry& types = TypeRegistry::Instance();
        render::RegisterRenderTypes(types);
        RegisterNavTypes(types);
        world.emplace(GetEngine());
    }
    void TearDown() override {
        world.reset();
        EngineFixture::TearDown();
    }

    NavWorld& World() { return *world; }
    // Drops the world for one made with `settings`.
    void RemakeWorld(const NavWorldSettings& settings) {
        world.reset();
        world.emplace(GetEngine(), settings);
    }

    // The roots of a scene text, built as a scene file would be; fails the test on warnings.
    std::vector<Ref<GameObject>> Load(const std::string& objects) {
        const SceneLoadResult result = LoadSceneFromText(
            R"({"objects": [)" + objects + "]}", GetEngine().Scenes().ActiveScene(),
            SceneLoadOptions{"scenes/nav.scene.json", nullptr});
        EXPECT_TRUE(result.Parsed);
        EXPECT_EQ(result.WarningCount, 0U)
            << ::testing::PrintToString(LogSink().Messages(LogLevel::Warning));
        return result.Roots;
    }

    // A floor slab whose top lies at height `top`: a walkable box surface, as content writes it.
    static std::string Slab(const std::string& name, const glm::vec3& center, const glm::vec3& size,
                            float top = 0.0F, bool walkable = true) {
        const auto number = [](float v) { return std::to_string(v); };
        return R"({"name": ")" + name + R"(", "transform": {"position": [)" + number(center.x) +
               ", " + number(top - size.y / 2) + ", " + number(center.z) + R"(], "scale": [)" +
               number(size.x) + ", " + number(size.y) + ", " + number(size.z) +
               R"(]}, "components": [{"type": "engine.nav.NavMeshSurface", "Walkable": )" +
               (walkable ? "true" : "false") + "}]}";
    }

private:
    std::optional<NavWorld> world;
};

}  // namespace engine::nav::testing
