/*
 * Keeps a frame buffer with colour and depth render buffers for a target, and copies its pixels
 * back to memory for single-pixel reads, whole-frame reads and PNG files. BeginDrawing makes the
 * buffers on first use and marks the earlier copy as out of date. The reading methods all go
 * through ReadBack, which fetches from GL once and then serves the same top-down copy until the
 * next BeginDrawing. ReleaseGl gives up the GL objects.
 */
#include "engine/render/RenderTarget.h"

#include <cstring>
#include <epoxy/gl.h>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/DrawCache.h"

namespace engine::render {

RenderTarget::RenderTarget() = default;

RenderTarget::~RenderTarget() = default;

DrawCache& RenderTarget::Cache() {
    if (!cache) {
        cache = std::make_unique<DrawCache>();
    }
    return *cache;
}

void RenderTarget::ReleaseGl() {
    if (!MakeCurrent()) {
        cache.reset();
        return;
    }
    // The cache goes while the context is current, because the GL objects it holds belong to that
    // context.
    cache.reset();
    // A frameBuffer of 0 means none of the three names was generated. Zeroing it alone is enough,
    // since BeginDrawing tests only this one before generating all three again.
    if (frameBuffer != 0) {
        glDeleteFramebuffers(1, &frameBuffer);
        glDeleteRenderbuffers(1, &colorBuffer);
        glDeleteRenderbuffers(1, &depthBuffer);
        frameBuffer = 0;
    }
}

// 1. Make the context current.
// 2. (Re)make the frame buffer when the target's size changed: colour and depth render buffers.
// 3. Bind it; what was read back no longer shows the frame.
bool RenderTarget::BeginDrawing() {
    if (!MakeCurrent()) {
        return false;
    }
    const glm::ivec2 size = Size();
    if (frameBuffer == 0 || size != bufferSize) {
        if (frameBuffer == 0) {
            glGenFramebuffers(1, &frameBuffer);
            glGenRenderbuffers(1, &colorBuffer);
            glGenRenderbuffers(1, &depthBuffer);
        }
        // A resize keeps the three names and only gives the render buffers new storage.
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer);
        bufferSize = size;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("[Render] cannot make a frame buffer of " + std::to_string(size.x) + " x " +
                       std::to_string(size.y));
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glViewport(0, 0, bufferSize.x, bufferSize.y);
    readBackCurrent = false;
    return true;
}

bool RenderTarget::ReadBack() {
    if (readBackCurrent) {
        return true;
    }
    if (frameBuffer == 0 || !MakeCurrent()) {
        return false;
    }
    // The cast comes first so that the product is computed in std::size_t rather than int. Four
    // bytes a pixel: 640 x 480 needs 1228800.
    readBack.resize(static_cast<std::size_t>(bufferSize.x) * bufferSize.y * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, bufferSize.x, bufferSize.y, GL_RGBA, GL_UNSIGNED_BYTE, readBack.data());
    const std::size_t rowBytes = static_cast<std::size_t>(bufferSize.x) * 4;
    topDown.resize(readBack.size());
    for (int row = 0; row < bufferSize.y; ++row) {
        // GL returns the bottom row first, so the rows are copied in reverse: with a height of 3,
        // row 0 comes from row 2, row 1 from itself and row 2 from row 0.
        std::memcpy(topDown.data() + static_cast<std::size_t>(row) * rowBytes,
                    readBack.data() + static_cast<std::size_t>(bufferSize.y - 1 - row) * rowBytes,
                    rowBytes);
    }
    readBackCurrent = true;
    return true;
}

Pixel RenderTarget::ReadPixel(const int x, const int y) {
    if (!ReadBack() || x < 0 || y < 0 || x >= bufferSize.x || y >= bufferSize.y) {
        return {};
    }
    // Four bytes a pixel, row by row: in a target 10 wide, x = 2, y = 1 starts at byte (10 + 2) *
    // 4 = 48.
    const std::uint8_t* at = topDown.data() + (static_cast<std::size_t>(y) * bufferSize.x + x) * 4;
    return Pixel{at[0], at[1], at[2], at[3]};
}

const std::vector<std::uint8_t>& RenderTarget::ReadPixels() {
    if (!ReadBack()) {
        // After a failed read the caller gets an empty vector, not an older frame.
        topDown.clear();
    }
    return topDown;
}

bool RenderTarget::SavePng(const std::filesystem::path& path) {
    if (!ReadBack()) {
        Log::Error("[Render] cannot save " + path.string() + ": nothing was drawn");
        return false;
    }
    // The surface borrows topDown's memory instead of copying it, so topDown must not be resized
    // or cleared before SDL_FreeSurface, which leaves the pixels alone.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(
        topDown.data(), bufferSize.x, bufferSize.y, 32, bufferSize.x * 4, SDL_PIXELFORMAT_RGBA32);
    if (image == nullptr) {
        Log::Error("[Render] cannot save " + path.string() + ": " + SDL_GetError());
        return false;
    }
    const bool saved = IMG_SavePNG(image, path.string().c_str()) == 0;
    SDL_FreeSurface(image);
    if (!saved) {
        Log::Error("[Render] cannot save " + path.string() + ": " + IMG_GetError());
    }
    return saved;
}

}  // namespace engine::render
