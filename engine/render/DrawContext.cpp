#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/render/Camera.h"

namespace engine::render {

namespace {
Uint8 Channel(const float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

DrawContext::DrawContext(SDL_Renderer& renderer, DrawCache& cache, const Camera& camera,
                         const int targetHeight, Paths paths)
    : renderer(renderer),
      cache(cache),
      camera(camera),
      targetHeight(targetHeight),
      pixelsPerUnit(camera.PixelsPerUnit()),
      paths(std::move(paths)) {}

DrawContext::~DrawContext() = default;

glm::vec2 DrawContext::ToPixel(const glm::vec3& world) const {
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    return {screen.x, static_cast<float>(targetHeight) - screen.y};
}

std::filesystem::path DrawContext::ContentPath(const std::filesystem::path& relative) const {
    return paths.ContentRoot / relative;
}

SDL_Vertex DrawContext::Vertex(const glm::vec3& world, const Color& color,
                               const glm::vec2 uv) const {
    const glm::vec2 pixel = ToPixel(world);
    SDL_Vertex vertex;
    vertex.position = SDL_FPoint{pixel.x, pixel.y};
    vertex.color =
        SDL_Color{Channel(color.R), Channel(color.G), Channel(color.B), Channel(color.A)};
    vertex.tex_coord = SDL_FPoint{uv.x, uv.y};
    return vertex;
}

void DrawContext::FillVertices() {
    SDL_RenderGeometry(&renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void DrawContext::FillConvex(const std::span<const glm::vec3> world, const Color& color) {
    if (world.size() < 3) {
        return;
    }
    vertices.clear();
    indices.clear();
    for (const glm::vec3& point : world) {
        vertices.push_back(Vertex(point, color, {0.0f, 0.0f}));
    }
    // A fan from the first point covers any convex outline.
    for (int i = 1; i + 1 < static_cast<int>(world.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    FillVertices();
}

void DrawContext::FillTriangles(const std::span<const glm::vec3> world,
                                const std::span<const int> triangleIndices,
                                const std::span<const Color> colors, const Color& tint) {
    vertices.clear();
    indices.clear();
    const bool perPoint = colors.size() == world.size();
    for (std::size_t i = 0; i < world.size(); ++i) {
        vertices.push_back(Vertex(world[i], perPoint ? colors[i] * tint : tint, {0.0f, 0.0f}));
    }
    const int count = static_cast<int>(world.size());
    for (std::size_t i = 0; i + 2 < triangleIndices.size(); i += 3) {
        const int a = triangleIndices[i];
        const int b = triangleIndices[i + 1];
        const int c = triangleIndices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            continue;
        }
        indices.insert(indices.end(), {a, b, c});
    }
    if (indices.empty()) {
        return;
    }
    FillVertices();
}

void DrawContext::DrawTexture(SDL_Texture& texture, const std::array<glm::vec3, 4>& corners,
                              const Color& tint) {
    const SDL_Vertex quad[4] = {
        Vertex(corners[0], tint, {0.0f, 1.0f}), Vertex(corners[1], tint, {1.0f, 1.0f}),
        Vertex(corners[2], tint, {1.0f, 0.0f}), Vertex(corners[3], tint, {0.0f, 0.0f})};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(&renderer, &texture, quad, 4, order, 6);
}

}  // namespace engine::render
