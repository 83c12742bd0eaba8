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

// A resizable SDL window with a renderer (hardware when there is one, else software). Its size is
// read from the renderer each time, so every frame is drawn at the window's current size and
// aspect. Opening it starts SDL's video subsystem; closing it stops it again.
class WindowTarget final : public RenderTarget {
public:
    // The opened window, or null with an error logged when there is no display to open it on.
    static std::unique_ptr<WindowTarget> Create(const WindowSettings& settings = {});
    ~WindowTarget() override;

    SDL_Renderer& Renderer() override { return *renderer; }
    glm::ivec2 Size() const override;
    void Present() override;

    SDL_Window& Window() { return *window; }

private:
    WindowTarget(SDL_Window* window, SDL_Renderer* renderer);

    SDL_Window* window;
    SDL_Renderer* renderer;
};

}  // namespace engine::render
