#pragma once

#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/draw/UiOverlay.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {

// The user interface drawn for real: an off-screen frame of `width` x `height` pixels, the
// render system that draws into it and the overlay that draws the canvases over its cameras.
class UiDrawFixture : public UiFixture {
protected:
    UiDrawFixture(const int width, const int height) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        auto offscreen = render::OffscreenTarget::Create(width, height);
        target = offscreen.get();
        system = std::make_unique<render::RenderSystem>(GetEngine(), std::move(offscreen));
        overlay = std::make_unique<UiOverlay>(*system);
    }
    void TearDown() override {
        overlay.reset();
        system.reset();
        UiFixture::TearDown();
    }

    render::OffscreenTarget* target = nullptr;
    std::unique_ptr<render::RenderSystem> system;
    std::unique_ptr<UiOverlay> overlay;
};

}  // namespace engine::ui::testing
