#include "engine/render/RenderTarget.h"

#include "engine/render/DrawCache.h"

namespace engine::render {

RenderTarget::RenderTarget() = default;

RenderTarget::~RenderTarget() = default;

DrawCache& RenderTarget::Cache() {
    if (!cache) {
        cache = std::make_unique<DrawCache>(Renderer());
    }
    return *cache;
}

void RenderTarget::ReleaseCache() {
    cache.reset();
}

}  // namespace engine::render
