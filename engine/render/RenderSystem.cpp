/*
 * Draws a frame from the scene: live cameras and renderers are gathered once, cameras with a
 * picture of their own go first, then those on the target by Depth, then the overlays on top.
 * Within a camera, renderers are culled, sorted into opaque and blended, and drawn through one
 * DrawContext. The passes share GL state, so each sets the viewport, scissor and depth test it
 * needs, and drawingSize holds a size only while a frame is being drawn.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <epoxy/gl.h>

#include <glm/common.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCache.h"
#include "engine/render/DrawContext.h"
#include "engine/render/IRenderOverlay.h"
#include "engine/render/Renderer.h"

namespace engine::render {

namespace {

// glClear obeys the depth mask, so writing is turned on for it. It is left off afterwards:
// whatever wants to write depth must turn it on itself. An enabled scissor test confines the
// clear.
void Clear(const Color& color, const GLbitfield buffers) {
    glClearColor(std::clamp(color.R, 0.0f, 1.0f), std::clamp(color.G, 0.0f, 1.0f),
                 std::clamp(color.B, 0.0f, 1.0f), std::clamp(color.A, 0.0f, 1.0f));
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(buffers);
    glDepthMask(GL_FALSE);
}
}  // namespace

std::filesystem::path DefaultShaderFolder() {
    return PIM_SHADER_FOLDER;
}

// Sort keys read once per renderer and camera, so comparing does not call into renderers again.
// SceneIndex settles ties, which std::sort would otherwise leave in unspecified order.
struct RenderSystem::Entry {
    Renderer* Drawn;
    int SortingOrder;
    float Depth;
    std::size_t SceneIndex;
    bool Opaque;
};

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<RenderTarget> target,
                           RenderSettings settings)
    : engine(engine), target(std::move(target)), settings(std::move(settings)) {
    assert(this->target && "a render system needs a target");
    if (HasCurrent()) {
        Log::Error("[Render] a second render system was made; the newest one is current");
    }
    installed.emplace(*this);
    engine.AddSystem(*this);
}

RenderSystem::~RenderSystem() {
    engine.RemoveSystem(*this);
}

// While DrawTo runs this is the size of the target being drawn, which can differ from that of the
// system's own.
glm::ivec2 RenderSystem::ScreenSize() const {
    return drawingSize ? *drawingSize : target->Size();
}

// An overlay added twice is kept once. Only its address is held, so it must be removed before it
// is destroyed.
void RenderSystem::AddOverlay(IRenderOverlay& overlay) {
    if (std::find(overlays.begin(), overlays.end(), &overlay) == overlays.end()) {
        overlays.push_back(&overlay);
    }
}

void RenderSystem::RemoveOverlay(IRenderOverlay& overlay) {
    overlays.erase(std::remove(overlays.begin(), overlays.end(), &overlay), overlays.end());
}

void RenderSystem::Draw() {
    const bool drawn = frameDrawing == FrameDrawing::EveryFrame || nextFrameDrawn;
    // Cleared before drawing, so a request made during this frame still counts for the next.
    nextFrameDrawn = false;
    if (!drawn) {
        const glm::ivec2 size = target->Size();
        // Loops over a copy, since an overlay that adds or removes overlays from inside its call
        // would invalidate iterators of the list itself.
        for (IRenderOverlay* overlay : std::vector<IRenderOverlay*>(overlays)) {
            overlay->UpdateWithoutDrawing(size);
        }
        return;
    }
    DrawTo(*target);
    target->Present();
    ++framesDrawn;
}

// 1. Fix the screen size at the target's for the whole pass.
// 2. Gather live cameras (by Depth) and live renderers (in scene order) once.
// 3. Cameras with a picture of their own draw into it, at its size.
// 4. The target's frame buffer; each other camera draws into its viewport.
// 5. Overlays over the whole target, without depth.
void RenderSystem::DrawTo(RenderTarget& into) {
    const glm::ivec2 size = into.Size();
    drawnCount = 0;
    if (!into.BeginDrawing()) {
        return;
    }
    drawingSize = size;
    DrawCache& cache = into.Cache();
    cache.SetFolders(settings.ContentRoot, settings.ShaderFolder);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);

    std::vector<Camera*> cameras = FindObjectsOfType<Camera>();
    std::erase_if(cameras, [](const Camera* camera) { return !camera->IsActiveAndEnabled(); });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth < b->Depth; });
    std::vector<Renderer*> renderers = FindObjectsOfType<Renderer>();
    std::erase_if(renderers, [](const Renderer* drawn) { return !drawn->IsActiveAndEnabled(); });

    bool anyOnScreen = false;
    for (Camera* camera : cameras) {
        if (camera->TargetTexture.empty()) {
            anyOnScreen = true;
            continue;
        }
        // Each side is rounded, then held to 1..4096: 0.3 becomes 1 and 5000 becomes 4096.
        const glm::ivec2 picture =
            glm::clamp(glm::ivec2(glm::round(camera->TargetSize)), glm::ivec2(1), glm::ivec2(4096));
        if (!cache.BindRenderTexture(camera->TargetTexture, picture)) {
            continue;
        }
        // The camera has to work with the picture's size while it draws into it; the former
        // override is put back afterwards.
        const glm::vec2 screenBefore = camera->ScreenSizeOverride();
        camera->SetScreenSizeOverride(glm::vec2(picture));
        DrawCamera(*camera, cache, picture, renderers);
        camera->SetScreenSizeOverride(screenBefore);
    }

    // Pictures may have left another frame buffer bound, and DrawCamera leaves the scissor test
    // on, which would confine the clear below to the last camera's rectangle.
    into.BeginDrawing();
    glDisable(GL_SCISSOR_TEST);
    if (!anyOnScreen) {
        Clear(settings.EmptyColor, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* camera : cameras) {
        if (camera->TargetTexture.empty()) {
            DrawCamera(*camera, cache, size, renderers);
        }
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size.x, size.y);
    for (IRenderOverlay* overlay : std::vector<IRenderOverlay*>(overlays)) {
        overlay->DrawOverlay(into);
    }
    // The overlays' last quads may still be waiting in the batch; without this they would miss the
    // frame.
    cache.Batch().Flush();
    glDisable(GL_SCISSOR_TEST);
    drawingSize.reset();
}

// 1. Viewport and scissor to the camera's rectangle; clear.
// 2. The renderers it sees (layer in its culling mask, depth within its clip range).
// 3. Opaque ones front to back, then the rest back to front.
// 4. What the overlays place in the world for this camera.
void RenderSystem::DrawCamera(Camera& camera, DrawCache& cache, const glm::ivec2 surface,
                              const std::vector<Renderer*>& renderers) {
    const Rect pixels = camera.PixelRect();
    const int x = static_cast<int>(std::lround(pixels.Position.x));
    const int y = static_cast<int>(std::lround(pixels.Position.y));
    const int width = static_cast<int>(std::lround(pixels.Width()));
    const int height = static_cast<int>(std::lround(pixels.Height()));
    if (width <= 0 || height <= 0) {
        return;
    }
    glViewport(x, y, width, height);
    // glClear ignores the viewport, so the scissor is what keeps the background inside the
    // camera's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    Clear(camera.BackgroundColor, camera.ClearMode == CameraClear::SolidColor
                                      ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT
                                      : GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);

    const Transform& view = camera.GetTransform();
    const glm::vec3 eye = view.Position();
    const glm::vec3 forward = view.Forward();
    entries.clear();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        Renderer* drawn = renderers[i];
        if (!drawn->GetGameObject().InLayerMask(camera.CullingMask)) {
            continue;
        }
        // Distance along the view direction, not in a straight line: a point 4 ahead and 3 aside
        // has depth 4, not 5. The one DepthPoint decides for the whole renderer.
        const float depth = glm::dot(drawn->DepthPoint() - eye, forward);
        if (depth < camera.NearClip || depth > camera.FarClip) {
            continue;
        }
        entries.push_back(Entry{drawn, drawn->SortingOrder, depth, i, drawn->IsOpaque()});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.Opaque != b.Opaque) {
            return a.Opaque;
        }
        if (a.Opaque) {
            // Nearest first, so depth testing rejects what lies behind before it is shaded.
            return a.Depth != b.Depth ? a.Depth < b.Depth : a.SceneIndex < b.SceneIndex;
        }
        // SortingOrder outranks depth among blended renderers: order 1 at depth 9 is drawn after
        // order 0 at depth 2. Opaque ones ignore it, as the depth buffer decides there.
        if (a.SortingOrder != b.SortingOrder) {
            return a.SortingOrder < b.SortingOrder;
        }
        if (a.Depth != b.Depth) {
            return a.Depth > b.Depth;
        }
        return a.SceneIndex < b.SceneIndex;
    });
    DrawContext context(cache, camera, surface,
                        DrawContext::Paths{settings.ContentRoot, settings.FontFile});
    for (const Entry& entry : entries) {
        entry.Drawn->Draw(context);
        ++drawnCount;
    }
    for (IRenderOverlay* overlay : std::vector<IRenderOverlay*>(overlays)) {
        overlay->DrawInCamera(camera, context);
    }
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& path) {
    return target->SavePng(path);
}

}  // namespace engine::render
