#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace engine::render {

// Where each attribute every shader reads sits in one vertex, in bytes: position (3 floats), uv
// (2 floats), colour (4 bytes, 0..255) and, when the vertex has one, normal (3 floats; without
// it the shaders read (0, 0, -1), towards the camera).
struct VertexLayout {
    std::size_t Stride = 0;
    std::size_t Position = 0;
    std::size_t Uv = 0;
    std::size_t Color = 0;
    std::optional<std::size_t> Normal;
};

// A vertex array with one vertex buffer and one index buffer, refilled for every draw (each
// buffer orphaned first, so the driver never waits for a draw still reading the last data).
// Needs its context current whenever it is used or destroyed.
class StreamBuffers {
public:
    StreamBuffers() = default;
    ~StreamBuffers();
    StreamBuffers(const StreamBuffers&) = delete;
    StreamBuffers& operator=(const StreamBuffers&) = delete;

    // Binds the buffers (made with `layout` on first use) and fills them.
    void Upload(const VertexLayout& layout, const void* vertices, std::size_t vertexBytes,
                std::span<const std::uint32_t> indices);

private:
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
};

}  // namespace engine::render
