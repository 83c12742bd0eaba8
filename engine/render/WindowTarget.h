#pragma once

#include <memory>
#include <string>

#include "engine/render/RenderTarget.h"

struct SDL_Window;

namespace engine::render {

struct WindowSettings {
    std::string Title = "Pim";
    // Size at opening, in screen pixels; the window is resizable and the game follows its size.
    int Width = 1280;
    int Height = 720;
    // Wait for the display's refresh on Present.
    bool VerticalSync = true;
};

// A resizable SDL window with a GL ES 3 context of its own. Frames are drawn into the target's
// frame buffer at the window's current drawable size and copied to the window on Present, so
// the window shows the very pixels a screenshot reads back. Opening it starts SDL's video
// subsystem; closing it stops it again.
class WindowTarget final : public RenderTarget {
public:
    // The opened window, or null with an error logged when there is no display to open it on or
    // it offers no GL ES 3.
    static std::unique_ptr<WindowTarget> Create(const WindowSettings& settings = {});
    ~WindowTarget() override;

    glm::ivec2 Size() const override;
    void Present() override;

    SDL_Window& Window() { return *window; }

protected:
    bool MakeCurrent() override;

private:
    WindowTarget(SDL_Window* window, void* context);

    SDL_Window* window;
    void* context;  // SDL_GLContext
};

}  // namespace engine::render
