/*
 * Keeps one vertex array and its two buffers for geometry that changes with each draw. The first
 * Upload creates them and records the vertex layout; each call then binds them and replaces their
 * contents, leaving them bound for the draw that follows.
 */
#include "engine/render/StreamBuffers.h"

#include <epoxy/gl.h>

namespace engine::render {

namespace {
// With a buffer bound, glVertexAttribPointer takes a byte offset in the form of a pointer.
const void* At(const std::size_t offset) {
    return reinterpret_cast<const void*>(offset);
}
}  // namespace

StreamBuffers::~StreamBuffers() {
    // The three names are made together, so one test covers them all; 0 means that Upload never
    // ran.
    if (vertexArray != 0) {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
    }
}

void StreamBuffers::Upload(const VertexLayout& layout, const void* vertices,
                           const std::size_t vertexBytes,
                           const std::span<const std::uint32_t> indices) {
    // The layout is read only here, so one object must be given the same layout on every call.
    if (vertexArray == 0) {
        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        // The vertex array is bound first because it records the index buffer and the attribute
        // pointers set after it.
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        const auto stride = static_cast<GLsizei>(layout.Stride);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, At(layout.Position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, At(layout.Uv));
        glEnableVertexAttribArray(2);
        // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, At(layout.Color));
        if (layout.Normal.has_value()) {
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, At(*layout.Normal));
        } else {
            glDisableVertexAttribArray(3);
            glVertexAttrib3f(3, 0.0f, 0.0f, -1.0f);
        }
    }
    glBindVertexArray(vertexArray);
    // The vertex array does not remember this binding, unlike that of the index buffer.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                    indices.data());
}

}  // namespace engine::render
