#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/StreamBuffers.h"

namespace engine::render {

class DrawCache;
class Material;
class ShaderProgram;

// One corner of something drawn through the batch: a position in the space of the pass
// (world units for a camera, pixels for the overlay), a texture coordinate (v = 0 at the image's
// first row) and a colour, 0..255 per channel, that multiplies the texture.
struct BatchVertex {
    glm::vec3 Position{0.0f};
    glm::vec2 Uv{0.0f};
    std::array<std::uint8_t, 4> Color{255, 255, 255, 255};
};

// Collects the triangles of sprites, shapes, lines, text and the user interface in the order
// they come and draws each run that shares a program, a texture and a material in one draw call
// (each call costs tens of microseconds on a software rasteriser, so a screen of labels and
// sprites must not cost one each). Blending is straight alpha, with the alpha channel itself
// accumulated over, so frames read back opaque where they are covered.
class QuadBatch {
public:
    explicit QuadBatch(DrawCache& cache);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Starts a pass: draws what was added, then maps later positions with `viewProjection`.
    void Begin(const glm::mat4& viewProjection);
    // Appends triangles (`indices` in threes, into `vertices`) drawn with `program` and
    // `texture` (0 for plain colour), and the uniforms of `material` when there is one.
    void Add(const ShaderProgram& program, unsigned texture, const Material* material,
             std::span<const BatchVertex> vertices, std::span<const std::uint32_t> indices);
    // A quad over the world or pixel corners lower-left, lower-right, upper-right, upper-left,
    // showing the texture's part from uvMin (its upper-left) to uvMax, in one colour.
    void AddQuad(const ShaderProgram& program, unsigned texture, const Material* material,
                 const std::array<glm::vec3, 4>& corners, std::array<std::uint8_t, 4> color,
                 glm::vec2 uvMin, glm::vec2 uvMax);
    // Draws everything added so far.
    void Flush();

    // Draw calls made since the batch was made.
    long DrawCalls() const { return drawCalls; }

private:
    DrawCache& cache;
    glm::mat4 viewProjection{1.0f};
    const ShaderProgram* program = nullptr;
    unsigned texture = 0;
    const Material* material = nullptr;
    std::vector<BatchVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Whether everything added since the last draw is untextured and fully opaque, so the draw
    // can skip blending (reading back every covered pixel).
    bool opaque = true;
    StreamBuffers buffers;
    long drawCalls = 0;
};

}  // namespace engine::render
