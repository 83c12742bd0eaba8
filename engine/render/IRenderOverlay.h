#pragma once

#include <glm/vec2.hpp>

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
    // Runs instead of DrawOverlay in the Draw step of a frame that is not drawn
    // (RenderSystem::SetFrameDrawing), with the size of the system's target in pixels: whatever
    // the overlay does each frame besides painting, so that what game code reads between frames
    // is the same whether a frame was drawn or not. Does nothing unless overridden.
    virtual void UpdateWithoutDrawing(glm::ivec2 screenPixels) { (void)screenPixels; }
};

}  // namespace engine::render
