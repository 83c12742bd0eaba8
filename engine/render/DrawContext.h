#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/math/Color.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine::render {

class Camera;
class DrawCache;

// Where the render system sends what a renderer draws during one camera's pass: world points go
// through the camera onto the target's pixels. Colours are multiplied into vertex colours, so a
// tint also modulates a texture. Valid only during the Draw call it is handed to.
class DrawContext {
public:
    struct Paths {
        std::filesystem::path ContentRoot;
        std::filesystem::path FontFile;
    };

    DrawContext(SDL_Renderer& renderer, DrawCache& cache, const Camera& camera, int targetHeight,
                Paths paths);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    const Camera& GetCamera() const { return camera; }
    DrawCache& Cache() { return cache; }
    SDL_Renderer& Renderer() { return renderer; }

    // The target pixel of a world point: column, and row counted from the top.
    glm::vec2 ToPixel(const glm::vec3& world) const;
    float PixelsPerUnit() const { return pixelsPerUnit; }
    // A content file's path (relative to the content root).
    std::filesystem::path ContentPath(const std::filesystem::path& relative) const;
    const std::filesystem::path& FontFile() const { return paths.FontFile; }

    // A convex polygon of world points in order (either winding), in one colour.
    void FillConvex(std::span<const glm::vec3> world, const Color& color);
    // Triangles over world points: `indices` in threes; `colors` one per point, or empty for
    // white; each multiplied by `tint`. Indices out of range drop their triangle.
    void FillTriangles(std::span<const glm::vec3> world, std::span<const int> indices,
                       std::span<const Color> colors, const Color& tint);
    // A whole texture over the quad of world corners: lower-left, lower-right, upper-right,
    // upper-left of the image.
    void DrawTexture(SDL_Texture& texture, const std::array<glm::vec3, 4>& corners,
                     const Color& tint);

private:
    void FillVertices();
    SDL_Vertex Vertex(const glm::vec3& world, const Color& color, glm::vec2 uv) const;

    SDL_Renderer& renderer;
    DrawCache& cache;
    const Camera& camera;
    int targetHeight;
    float pixelsPerUnit;
    Paths paths;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

}  // namespace engine::render
