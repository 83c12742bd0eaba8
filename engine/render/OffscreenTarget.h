#pragma once

#include <memory>

#include "engine/render/RenderTarget.h"

namespace engine::render {

// A frame drawn into memory through the process's headless GL context (GlContext.h): needs no
// display and no SDL video driver, so tests and the headless app read back or save what a
// person would see, the same pixels a window shows.
class OffscreenTarget final : public RenderTarget {
public:
    // A target of `width` x `height` pixels (each at least 1), or null with an error logged when
    // there is no GL ES 3 to draw with.
    static std::unique_ptr<OffscreenTarget> Create(int width, int height);
    ~OffscreenTarget() override;

    glm::ivec2 Size() const override { return size; }
    void Present() override;

protected:
    bool MakeCurrent() override;

private:
    OffscreenTarget(std::shared_ptr<IGlContext> context, glm::ivec2 size);

    std::shared_ptr<IGlContext> context;
    glm::ivec2 size;
};

}  // namespace engine::render
