#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::render {

class DrawCache;
class IGlContext;

// One pixel read back from a target, 0..255 per channel.
struct Pixel {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t A = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

// Somewhere a frame is drawn: a window (WindowTarget) or off-screen (OffscreenTarget). Both draw
// through GL ES 3 into a frame buffer of their own (RGBA, 8 bits a channel, with a depth buffer)
// of the target's size, so a window and an off-screen target give the same pixels and either
// reads its last frame back for a screenshot. The render system calls BeginDrawing before a
// frame and Present after it.
//
// A target also keeps the textures, glyphs and shader programs made for its context (Cache()),
// because GL objects belong to the context that made them. A derived target calls ReleaseGl()
// in its destructor, while its context still exists.
class RenderTarget {
public:
    virtual ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Drawable size in pixels (follows a resized window).
    virtual glm::ivec2 Size() const = 0;
    // Shows the finished frame (a window) or completes the drawing into the frame buffer.
    virtual void Present() = 0;

    // Makes the target's context current and its frame buffer, of Size(), the one drawn into.
    // False (logged once) when GL cannot draw.
    bool BeginDrawing();

    DrawCache& Cache();

    // The pixel at column x, row y counted from the top (as image files count), of what was
    // drawn so far. Outside the target: a transparent black pixel.
    Pixel ReadPixel(int x, int y);
    // Every pixel of what was drawn, RGBA rows from the top.
    const std::vector<std::uint8_t>& ReadPixels();
    // Writes what was drawn as a PNG file. False, with an error logged, when it cannot be
    // written.
    bool SavePng(const std::filesystem::path& path);

protected:
    RenderTarget();
    // Makes this target's context current.
    virtual bool MakeCurrent() = 0;
    // The frame buffer drawn into (0 before the first BeginDrawing).
    unsigned FrameBuffer() const { return frameBuffer; }
    glm::ivec2 FrameBufferSize() const { return bufferSize; }
    void ReleaseGl();

private:
    bool ReadBack();

    std::unique_ptr<DrawCache> cache;
    unsigned frameBuffer = 0;
    unsigned colorBuffer = 0;
    unsigned depthBuffer = 0;
    glm::ivec2 bufferSize{0};
    // The last frame read back (rows from the bottom, as GL reads them) and whether it is still
    // what the frame buffer holds.
    std::vector<std::uint8_t> readBack;
    std::vector<std::uint8_t> topDown;
    bool readBackCurrent = false;
};

}  // namespace engine::render
