#pragma once

// The menu fixture drawn off-screen at 1280 x 720, the way a headless run takes its screenshots;
// At reads a pixel of the last drawn frame.

#include <cstdlib>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/draw/UiOverlay.h"
#include "tests/game/users/menu/MenuFixture.h"

namespace Pim::UI::testing {

class MenuDrawFixture : public MenuFixture {
protected:
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;

    MenuDrawFixture() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        auto offscreen = engine::render::OffscreenTarget::Create(WIDTH, HEIGHT);
        target = offscreen.get();
        // Textures are found in the game's content wherever the test runs.
        engine::render::RenderSettings settings;
        settings.ContentRoot = PIM_CONTENT_ROOT;
        system = std::make_unique<engine::render::RenderSystem>(GetEngine(), std::move(offscreen),
                                                                std::move(settings));
        overlay = std::make_unique<engine::ui::UiOverlay>(*system);
    }
    void TearDown() override {
        overlay.reset();
        system.reset();
        MenuFixture::TearDown();
    }

    // The pixel at a screen point (origin lower-left, y up).
    engine::render::Pixel At(const glm::vec2& point) {
        return target->ReadPixel(static_cast<int>(point.x), HEIGHT - 1 - static_cast<int>(point.y));
    }

    engine::render::OffscreenTarget* target = nullptr;
    std::unique_ptr<engine::render::RenderSystem> system;
    std::unique_ptr<engine::ui::UiOverlay> overlay;
};

}  // namespace Pim::UI::testing
