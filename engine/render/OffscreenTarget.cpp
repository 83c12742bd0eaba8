/*
 * Provides a render target that draws through the headless GL context, which it shares, and
 * flushes instead of showing.
 */
#include "engine/render/OffscreenTarget.h"

#include <algorithm>
#include <epoxy/gl.h>

#include "engine/render/GlContext.h"

namespace engine::render {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(const int width, const int height) {
    std::shared_ptr<IGlContext> context = HeadlessGlContext();
    if (!context) {
        return nullptr;
    }
    return std::unique_ptr<OffscreenTarget>(
        new OffscreenTarget(std::move(context), {std::max(width, 1), std::max(height, 1)}));
}

OffscreenTarget::OffscreenTarget(std::shared_ptr<IGlContext> context, const glm::ivec2 size)
    : context(std::move(context)), size(size) {}

// ReleaseGl runs here because context is still held; members are gone before the base class
// destructor starts.
OffscreenTarget::~OffscreenTarget() {
    ReleaseGl();
}

bool OffscreenTarget::MakeCurrent() {
    return context->MakeCurrent();
}

void OffscreenTarget::Present() {
    if (MakeCurrent()) {
        glFlush();
    }
}

}  // namespace engine::render
