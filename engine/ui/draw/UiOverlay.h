#pragma once

#include <filesystem>
#include <vector>

#include "engine/render/IRenderOverlay.h"

namespace engine::render {
class Camera;
class DrawCache;
class RenderSystem;
}  // namespace engine::render

namespace engine::ui {

class Canvas;

// Draws every active canvas over the scene, through the render system's overlay pass, so window
// frames and off-screen captures show the user interface alike. Each frame it tells the canvases
// the target's size, then paints their draw records (Canvas::CollectDrawCommands): rectangles
// filled in their colour, sprites stretched over their rectangle and tinted, texts in the render
// system's font at their pixel size, placed by their alignment; a record with a clip shows only
// inside it, and a text that clips (HorizontalOverflow::Clip) only inside its rectangle. A sprite
// or font that cannot be loaded is reported once by the render cache and skipped. From its first
// frame on it is the user interface's text measure (TextMeasure.h), by the same font.
//
// World-space canvases are drawn in the pass of their camera instead (DrawInCamera), after the
// scene's renderers, through the camera and depth-tested against them; their clips cut the quads
// themselves. Every frame, drawn or not, each is told the view its camera shows it through, so
// pointers hit it where the last frame showed it.
//
// Made with the render system it draws for: it adds itself as an overlay and removes itself when
// destroyed, so it must die before the render system.
class UiOverlay final : public render::IRenderOverlay {
public:
    explicit UiOverlay(render::RenderSystem& system);
    ~UiOverlay() override;
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;

    void DrawOverlay(render::RenderTarget& target) override;
    // Tells the canvases the screen size and lays them out, as drawing would, so pointer hit
    // tests and code reading the layout between frames find the same rectangles.
    void UpdateWithoutDrawing(glm::ivec2 screenPixels) override;
    // Draws the world-space canvases this camera draws.
    void DrawInCamera(const render::Camera& camera, render::DrawContext& context) override;

private:
    class Painter;
    static const render::Camera* CameraOf(const Canvas& canvas);
    // Tells each of these world-space canvases the view its camera shows it through.
    static void ShowWorldCanvases(const std::vector<Canvas*>& worldCanvases);
    // Makes the font cache the user interface's text measure.
    void MeasureWith(render::DrawCache& cache);

    render::RenderSystem& system;
    std::filesystem::path fontFile;
    // The cache whose fonts measure texts, once something was drawn.
    render::DrawCache* measuring = nullptr;
};

}  // namespace engine::ui
