#pragma once

namespace engine::render {

class RenderTarget;

// Something drawn over the scene in screen space after every camera (the user interface), into
// whichever target the frame goes to, so window frames and off-screen captures show it alike.
// Register with RenderSystem::AddOverlay; the render system does not own it.
class IRenderOverlay {
public:
    virtual ~IRenderOverlay() = default;
    // Draws into `target` (its Renderer() and Cache()); the clip rectangle is the whole target.
    virtual void DrawOverlay(RenderTarget& target) = 0;
};

}  // namespace engine::render
