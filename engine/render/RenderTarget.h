#pragma once

#include <memory>

#include <glm/vec2.hpp>

struct SDL_Renderer;

namespace engine::render {

class DrawCache;

// Somewhere a frame is drawn: a window (WindowTarget) or an off-screen surface (OffscreenTarget).
// The render system draws through Renderer() and calls Present() at the end of a frame; nothing
// else of the back end leaks into the drawing code.
//
// A target also keeps the textures, fonts and text images made for its renderer (Cache()),
// because an SDL texture belongs to the one renderer that made it. A derived target calls
// ReleaseCache() in its destructor, before it destroys its renderer.
class RenderTarget {
public:
    RenderTarget();
    virtual ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    virtual SDL_Renderer& Renderer() = 0;
    // Drawable size in pixels (follows a resized window).
    virtual glm::ivec2 Size() const = 0;
    // Shows the finished frame (a window) or completes the drawing into the surface.
    virtual void Present() = 0;

    DrawCache& Cache();

protected:
    void ReleaseCache();

private:
    std::unique_ptr<DrawCache> cache;
};

}  // namespace engine::render
