#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/IEngineSystem.h"
#include "engine/core/ServiceSlot.h"
#include "engine/core/math/Color.h"
#include "engine/render/RenderTarget.h"

namespace engine {
class Engine;
}

namespace engine::render {

class Camera;
class DrawCache;
class IRenderOverlay;
class Renderer;

// The source tree's content/shaders, where the programs are unless a run says otherwise.
std::filesystem::path DefaultShaderFolder();

struct RenderSettings {
    // Where sprite paths start.
    std::filesystem::path ContentRoot = "content";
    // Where the shader programs are (<name>.vert and <name>.frag).
    std::filesystem::path ShaderFolder = DefaultShaderFolder();
    // The font of every text.
    std::filesystem::path FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The fill of a frame that no camera draws.
    Color EmptyColor = Color::Black();
};

// Which frames the engine's Draw step draws.
enum class FrameDrawing {
    // Every frame: a window that a person looks at.
    EveryFrame,
    // Only a frame asked for with DrawNextFrame: a run without a window, where the only frames
    // anyone sees are the ones saved as pictures, and drawing costs most of a frame. A frame that
    // is not drawn leaves the target as the last drawn frame left it and runs the overlays'
    // UpdateWithoutDrawing instead, so the scenes, the user interface's layout and its hit tests
    // go on exactly as when drawing.
    OnRequest,
};

// Draws the loaded scenes each frame (see FrameDrawing), in the engine's Draw phase, into its
// target, then presents the target. The cameras that are active and enabled draw in increasing
// Depth (ties in scene order), each into its viewport: clear it (CameraClear; depth is always
// cleared), then every active and enabled renderer of a layer in its culling mask whose depth
// lies within the clip range: the opaque ones front to back with depth written, then the others
// back to front (the order Renderer.h gives), depth-tested against the opaque ones. Overlays come
// last, in screen space. Cameras with a TargetTexture draw into their pictures first, so the
// screen's cameras and the overlays show this frame's pictures.
//
// At most one is meant to exist at a time. It is current (Current(), which Screen and the cameras
// read the screen size from) from construction to destruction, and it adds itself to the
// engine's systems when made and removes itself when destroyed. It has no stand-in (it needs an
// engine and a target), so code that can run without one asks HasCurrent() first.
class RenderSystem final : public IEngineSystem, public ServiceSlot<RenderSystem> {
public:
    static constexpr std::string_view SERVICE_NAME = "render system";

    RenderSystem(Engine& engine, std::unique_ptr<RenderTarget> target,
                 RenderSettings settings = {});
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void Draw() override;

    // EveryFrame until told otherwise.
    void SetFrameDrawing(FrameDrawing drawing) { frameDrawing = drawing; }
    // Under FrameDrawing::OnRequest, draws the next frame's Draw step (one frame; the request is
    // used up by it). Does nothing more under EveryFrame.
    void DrawNextFrame() { nextFrameDrawn = true; }
    // Frames the Draw step drew into the target so far.
    int FramesDrawn() const { return framesDrawn; }

    // Draws the current state of the scenes into `into` (any target, e.g. an off-screen one of
    // another size) without presenting it; during the call the screen is `into`'s size.
    void DrawTo(RenderTarget& into);

    // Saves what the last drawn frame showed as a PNG, read back from the target. False (logged)
    // on failure.
    bool SaveScreenshot(const std::filesystem::path& path);

    RenderTarget& Target() { return *target; }
    const RenderSettings& Settings() const { return settings; }
    // The size of the target being drawn, else of the system's own target, in pixels.
    glm::ivec2 ScreenSize() const;

    void AddOverlay(IRenderOverlay& overlay);
    void RemoveOverlay(IRenderOverlay& overlay);

    // Renderers drawn by the last DrawTo, over all cameras.
    int DrawnCount() const { return drawnCount; }

private:
    struct Entry;
    // One camera's pass over a surface of `surface` pixels whose frame buffer is bound.
    void DrawCamera(Camera& camera, DrawCache& cache, glm::ivec2 surface,
                    const std::vector<Renderer*>& renderers);

    Engine& engine;
    std::unique_ptr<RenderTarget> target;
    RenderSettings settings;
    std::optional<glm::ivec2> drawingSize;
    std::vector<IRenderOverlay*> overlays;
    std::vector<Entry> entries;
    int drawnCount = 0;
    FrameDrawing frameDrawing = FrameDrawing::EveryFrame;
    bool nextFrameDrawn = false;
    int framesDrawn = 0;
    std::optional<ServiceInstall<ServiceSlot<RenderSystem>>> installed;
};

}  // namespace engine::render
