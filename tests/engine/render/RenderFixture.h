#pragma once

#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShapeRenderer.h"

namespace engine::render::testing {

// A headless engine drawing into a 200 x 100 off-screen target. Seen through Camera() (at
// (0, 0, -10), orthographic size 5, black background) the view spans x -10..10 and y -5..5,
// ten pixels per world unit, so world (x, y) lands on column 100 + 10x, row 50 - 10y.
class RenderFixture : public engine::testing::EngineFixture {
protected:
    static constexpr int WIDTH = 200;
    static constexpr int HEIGHT = 100;

    explicit RenderFixture(RenderSettings settings = {}) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        RegisterRenderTypes(TypeRegistry::Instance());
        auto offscreen = OffscreenTarget::Create(WIDTH, HEIGHT);
        target = offscreen.get();
        system =
            std::make_unique<RenderSystem>(GetEngine(), std::move(offscreen), std::move(settings));
    }
    void TearDown() override {
        // The system leaves the engine's system list before the engine goes.
        system.reset();
        EngineFixture::TearDown();
    }

    Camera& MakeCamera(const glm::vec3& position = {0.0f, 0.0f, -10.0f}) {
        GameObject& object = GameObject::Create("Camera");
        object.GetTransform().SetPosition(position);
        Camera& camera = object.AddComponent<Camera>();
        camera.BackgroundColor = Color::Black();
        return camera;
    }

    ShapeRenderer& MakeRect(const std::string& name, const glm::vec3& position, const Color& color,
                            const glm::vec2& size = {1.0f, 1.0f}) {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        ShapeRenderer& shape = object.AddComponent<ShapeRenderer>();
        shape.Size = size;
        shape.Color = color;
        return shape;
    }

    // The pixel that world (x, y) lands on through MakeCamera's default view.
    Pixel At(const float x, const float y) {
        return target->ReadPixel(static_cast<int>(100.0f + 10.0f * x),
                                 static_cast<int>(50.0f - 10.0f * y));
    }

    // A world point and the pixel it should show, for a table of such points.
    struct ExpectedPixel {
        const char* name;
        glm::vec2 world;
        Pixel expected;
    };
    void ExpectPixels(std::span<const ExpectedPixel> rows) {
        for (const ExpectedPixel& row : rows) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(At(row.world.x, row.world.y), row.expected);
        }
    }

    OffscreenTarget* target = nullptr;
    std::unique_ptr<RenderSystem> system;
};

constexpr Pixel BLACK{0, 0, 0, 255};
constexpr Pixel RED{255, 0, 0, 255};
constexpr Pixel GREEN{0, 255, 0, 255};
constexpr Pixel BLUE{0, 0, 255, 255};

}  // namespace engine::render::testing

namespace engine::render {
inline void PrintTo(const Pixel& pixel, std::ostream* out) {
    *out << "(" << int{pixel.R} << ", " << int{pixel.G} << ", " << int{pixel.B} << ", "
         << int{pixel.A} << ")";
}
}  // namespace engine::render
