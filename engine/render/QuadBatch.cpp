/*
 * Gathers triangles in memory and draws them only when the program, texture or material changes, a
 * pass begins or Flush is called. The GL state that counts is the one at that moment, so viewport,
 * scissor or depth changes need a Flush before them. Programs and materials are held by address
 * and must live until their run is drawn.
 */
#include "engine/render/QuadBatch.h"

#include <algorithm>
#include <cstddef>
#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/DrawCache.h"
#include "engine/render/ShaderProgram.h"

namespace engine::render {

QuadBatch::QuadBatch(DrawCache& cache) : cache(cache) {}

QuadBatch::~QuadBatch() = default;

// Waiting vertices belong to the old matrix, which is read only when they are drawn, so they go
// out first.
void QuadBatch::Begin(const glm::mat4& matrix) {
    Flush();
    viewProjection = matrix;
}

void QuadBatch::Add(const ShaderProgram& useProgram, const unsigned useTexture,
                    const Material* useMaterial, const std::span<const BatchVertex> added,
                    const std::span<const std::uint32_t> addedIndices) {
    if (addedIndices.empty()) {
        return;
    }
    if (&useProgram != program || useTexture != texture || useMaterial != material) {
        Flush();
        program = &useProgram;
        texture = useTexture;
        material = useMaterial;
    }
    // Incoming indices count from the caller's first vertex: after one quad, a second one's 0 1 2
    // 0 2 3 is stored as 4 5 6 4 6 7.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), added.begin(), added.end());
    // A single textured, material or translucent addition turns blending on for the whole run.
    opaque = opaque && useTexture == 0 && useMaterial == nullptr &&
             std::all_of(added.begin(), added.end(),
                         [](const BatchVertex& vertex) { return vertex.Color[3] == 255; });
    for (const std::uint32_t index : addedIndices) {
        indices.push_back(first + index);
    }
}

void QuadBatch::AddQuad(const ShaderProgram& useProgram, const unsigned useTexture,
                        const Material* useMaterial, const std::array<glm::vec3, 4>& corners,
                        const std::array<std::uint8_t, 4> color, const glm::vec2 uvMin,
                        const glm::vec2 uvMax) {
    // The lower corners take uvMax.y, because v grows downwards from the image's first row.
    const BatchVertex quad[4] = {BatchVertex{corners[0], {uvMin.x, uvMax.y}, color},
                                 BatchVertex{corners[1], {uvMax.x, uvMax.y}, color},
                                 BatchVertex{corners[2], {uvMax.x, uvMin.y}, color},
                                 BatchVertex{corners[3], {uvMin.x, uvMin.y}, color}};
    static constexpr std::uint32_t ORDER[6] = {0, 1, 2, 0, 2, 3};
    Add(useProgram, useTexture, useMaterial, quad, ORDER);
}

// 1. Upload the vertices and indices.
// 2. Program, pass matrix, texture on unit 0 (a white pixel for plain colour), material.
// 3. One indexed draw.
void QuadBatch::Flush() {
    if (indices.empty() || program == nullptr) {
        vertices.clear();
        indices.clear();
        opaque = true;
        return;
    }
    static const VertexLayout LAYOUT{sizeof(BatchVertex), offsetof(BatchVertex, Position),
                                     offsetof(BatchVertex, Uv), offsetof(BatchVertex, Color),
                                     std::nullopt};
    buffers.Upload(LAYOUT, vertices.data(), vertices.size() * sizeof(BatchVertex), indices);

    glUseProgram(program->Id());
    glUniformMatrix4fv(program->Uniform("u_ViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture != 0 ? texture : cache.WhiteTexture());
    glUniform1i(program->Uniform("u_MainTexture"), 0);
    if (material != nullptr) {
        program->BindMaterial(
            *material, [this](const std::string& path) { return cache.MaterialTexture(path); }, 1);
    }
    if (opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha has its own factors: alpha 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1, where
        // the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
    // program, texture and material stay set, so the next matching Add does not flush.
    vertices.clear();
    indices.clear();
    opaque = true;
}

}  // namespace engine::render
