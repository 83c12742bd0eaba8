#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/IRenderOverlay.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"

namespace engine::render {

namespace {

Uint8 Channel(const float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

void Fill(SDL_Renderer& renderer, const Color& color, const SDL_Rect* area) {
    SDL_SetRenderDrawBlendMode(&renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&renderer, Channel(color.R), Channel(color.G), Channel(color.B),
                           Channel(color.A));
    if (area == nullptr) {
        SDL_RenderClear(&renderer);
    } else {
        SDL_RenderFillRect(&renderer, area);
    }
    SDL_SetRenderDrawBlendMode(&renderer, SDL_BLENDMODE_BLEND);
}
}  // namespace

struct RenderSystem::Entry {
    Renderer* Drawn;
    int SortingOrder;
    float Depth;
    std::size_t SceneIndex;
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

glm::ivec2 RenderSystem::ScreenSize() const {
    return drawingSize ? *drawingSize : target->Size();
}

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
    nextFrameDrawn = false;
    if (!drawn) {
        const glm::ivec2 size = target->Size();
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
// 3. Per camera: clip to its viewport, clear, sort the renderers it sees back to front, draw.
// 4. Overlays over the whole target.
void RenderSystem::DrawTo(RenderTarget& into) {
    const glm::ivec2 size = into.Size();
    drawingSize = size;
    SDL_Renderer& renderer = into.Renderer();
    SDL_RenderSetClipRect(&renderer, nullptr);
    drawnCount = 0;

    std::vector<Camera*> cameras = FindObjectsOfType<Camera>();
    std::erase_if(cameras, [](const Camera* camera) { return !camera->IsActiveAndEnabled(); });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth < b->Depth; });
    if (cameras.empty()) {
        Fill(renderer, settings.EmptyColor, nullptr);
    }
    std::vector<Renderer*> renderers = FindObjectsOfType<Renderer>();
    std::erase_if(renderers, [](const Renderer* drawn) { return !drawn->IsActiveAndEnabled(); });

    for (Camera* camera : cameras) {
        const Rect pixels = camera->PixelRect();
        SDL_Rect clip{static_cast<int>(std::lround(pixels.Position.x)),
                      static_cast<int>(std::lround(static_cast<float>(size.y) - pixels.Position.y -
                                                   pixels.Height())),
                      static_cast<int>(std::lround(pixels.Width())),
                      static_cast<int>(std::lround(pixels.Height()))};
        if (clip.w <= 0 || clip.h <= 0) {
            continue;
        }
        SDL_RenderSetClipRect(&renderer, &clip);
        if (camera->ClearMode == CameraClear::SolidColor) {
            Fill(renderer, camera->BackgroundColor, &clip);
        }
        SDL_SetRenderDrawBlendMode(&renderer, SDL_BLENDMODE_BLEND);

        const Transform& view = camera->GetTransform();
        const glm::vec3 eye = view.Position();
        const glm::vec3 forward = view.Forward();
        entries.clear();
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            Renderer* drawn = renderers[i];
            const int layer = drawn->GetGameObject().Layer();
            if ((camera->CullingMask & (1U << static_cast<unsigned>(layer))) == 0) {
                continue;
            }
            const float depth = glm::dot(drawn->DepthPoint() - eye, forward);
            if (depth < camera->NearClip || depth > camera->FarClip) {
                continue;
            }
            entries.push_back(Entry{drawn, drawn->SortingOrder, depth, i});
        }
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (a.SortingOrder != b.SortingOrder) {
                return a.SortingOrder < b.SortingOrder;
            }
            if (a.Depth != b.Depth) {
                return a.Depth > b.Depth;
            }
            return a.SceneIndex < b.SceneIndex;
        });
        DrawContext context(renderer, into.Cache(), *camera, size.y,
                            DrawContext::Paths{settings.ContentRoot, settings.FontFile});
        for (const Entry& entry : entries) {
            entry.Drawn->Draw(context);
            ++drawnCount;
        }
    }
    SDL_RenderSetClipRect(&renderer, nullptr);
    for (IRenderOverlay* overlay : std::vector<IRenderOverlay*>(overlays)) {
        overlay->DrawOverlay(into);
    }
    drawingSize.reset();
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& path) {
    if (auto* offscreen = dynamic_cast<OffscreenTarget*>(target.get())) {
        return offscreen->SavePng(path);
    }
    const glm::ivec2 size = target->Size();
    const std::unique_ptr<OffscreenTarget> copy = OffscreenTarget::Create(size.x, size.y);
    if (!copy) {
        return false;
    }
    DrawTo(*copy);
    return copy->SavePng(path);
}

}  // namespace engine::render
