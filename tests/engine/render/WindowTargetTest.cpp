/*
 * Draws one frame into a real SDL window, saves a screenshot and compares pixels of the loaded PNG
 * with the scene. The fixture supplies only the engine, so the test picks the video driver, opens
 * the window, registers the types and builds the render system itself, in that order.
 */
#include <memory>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/testing/EngineFixture.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/render/WindowTarget.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::render {
namespace {

// SDL's offscreen video driver gives a window with a GL context but no display, so the window
// path runs headless too: the frame drawn into it and a screenshot of it come out as drawn.
class WindowTargetOffscreen : public engine::testing::EngineFixture {};

TEST_F(WindowTargetOffscreen, ScreenshotOfAWindowFrameMatchesWhatWasDrawn) {
    // The final 1 overwrites a driver that is already set; SDL reads the variable when its video
    // starts, so this comes before the window.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowSettings settings;
    settings.Width = 200;
    settings.Height = 100;
    settings.VerticalSync = false;
    std::unique_ptr<WindowTarget> window = WindowTarget::Create(settings);
    ASSERT_TRUE(window) << SDL_GetError();
    EXPECT_EQ(window->Size(), glm::ivec2(200, 100));
    RegisterRenderTypes(TypeRegistry::Instance());
    // The system owns the window from here on, and `window` is empty.
    auto system = std::make_unique<RenderSystem>(GetEngine(), std::move(window));

    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    cameraObject.AddComponent<Camera>().BackgroundColor = Color::Black();
    GameObject& rect = GameObject::Create("Red");
    rect.GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
    rect.AddComponent<ShapeRenderer>().Color = Color::Red();
    Step();

    engine::testing::TempFolder folder("pim-render");
    const auto file = folder.Path() / "window.png";
    ASSERT_TRUE(system->SaveScreenshot(file));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr);
    // After the conversion the bytes lie in R, G, B, A order, whatever format the PNG was loaded
    // in.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const auto pixel = [&](const int x, const int y) {
        // The pitch is a row's length in bytes and may include padding, so it is not taken as
        // width times 4.
        const auto* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
        return Pixel{row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    };
    // World (2, 1) lands on column 100 + 20 = 120, row 50 - 10 = 40; column 110 is a whole unit
    // further left, outside the rectangle.
    EXPECT_EQ(pixel(120, 40), testing::RED);
    EXPECT_EQ(pixel(110, 40), testing::BLACK);
    SDL_FreeSurface(image);
    // The system has to leave before the fixture takes the engine down.
    system.reset();
}

}  // namespace
}  // namespace engine::render
