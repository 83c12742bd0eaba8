#pragma once

#include <glm/vec2.hpp>

namespace engine::render {

class Camera;
class DrawContext;
class RenderTarget;

// Something drawn over the scene in screen space after every camera (the user interface), into
// whichever target the frame goes to, so window frames and off-screen captures show it alike;
// it may also draw into each camera's pass (DrawInCamera).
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
    // Runs at the end of each camera's pass, after its renderers, with the pass's context: what
    // the overlay places in the world for that camera (a canvas standing in the scene), drawn
    // through the camera and depth-tested against what it drew. Does nothing unless overridden.
    virtual void DrawInCamera(const Camera& camera, DrawContext& context) {
        (void)camera;
        (void)context;
    }
};

}  // namespace engine::render
