#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/math/Color.h"
#include "engine/render/QuadBatch.h"

namespace engine::render {

class Camera;
class DrawCache;
class Material;
class ShaderProgram;
struct TextLayout;
struct TextureInfo;

// The triangles of a mesh drawn with depth: positions, per-vertex colours (or none for white),
// normals (or none, then made from the triangles), uvs (or none) in the object's space, the
// object's local-to-world matrix and the indices of the triangles drawn (in threes).
struct MeshDraw {
    glm::mat4 LocalToWorld{1.0f};
    std::span<const glm::vec3> Positions;
    std::span<const engine::Color> Colors;
    std::span<const glm::vec3> Normals;
    std::span<const glm::vec2> Uvs;
    std::span<const int> Indices;
    engine::Color Tint = engine::Color::White();
    // Writes depth (opaque meshes) or only tests it (blended ones).
    bool WritesDepth = true;
    // Draws only the triangles that wind counter-clockwise about a normal turned towards the
    // camera, once the object's own mirroring is taken into account.
    bool CullsBackFaces = false;
};

// Where the render system sends what a renderer draws during one camera's pass: world points go
// through the camera onto the target's pixels (GL does the mapping, with the camera's view and
// projection). Colours are multiplied into vertex colours, so a tint also modulates a texture.
// Everything but meshes goes through the target's batch, in the order it comes. Valid only
// during the Draw call it is handed to.
class DrawContext {
public:
    struct Paths {
        std::filesystem::path ContentRoot;
        std::filesystem::path FontFile;
    };

    // A pass of `camera` over a target of `targetSize` pixels.
    DrawContext(DrawCache& cache, const Camera& camera, glm::ivec2 targetSize, Paths paths);
    // Draws what the batch still holds.
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    const Camera& GetCamera() const { return camera; }
    DrawCache& Cache() { return cache; }

    // The target pixel of a world point: column, and row counted from the top.
    glm::vec2 ToPixel(const glm::vec3& world) const;
    float PixelsPerUnit() const { return pixelsPerUnit; }
    // A content file's path (relative to the content root).
    std::filesystem::path ContentPath(const std::filesystem::path& relative) const;
    const std::filesystem::path& FontFile() const { return paths.FontFile; }

    // The program a renderer draws with: the material's shader when it names one, else
    // `fallback`; null (reported once) when neither compiles.
    const ShaderProgram* ProgramFor(const Material* material, std::string_view fallback);

    // A convex polygon of world points in order (either winding), in one colour.
    void FillConvex(std::span<const glm::vec3> world, const Color& color);
    // Triangles over world points: `indices` in threes; `colors` one per point, or empty for
    // white; each multiplied by `tint`. Indices out of range drop their triangle.
    void FillTriangles(std::span<const glm::vec3> world, std::span<const int> indices,
                       std::span<const Color> colors, const Color& tint);
    // A whole texture over the quad of world corners: lower-left, lower-right, upper-right,
    // upper-left of the image. Drawn with `material`'s shader and uniforms when it names a
    // shader, else the sprite shader.
    void DrawTexture(const TextureInfo& texture, const std::array<glm::vec3, 4>& corners,
                     const Color& tint, const Material* material = nullptr);
    // Quads facing the camera (particles), built by the caller: `points` four per quad (the
    // picture's lower-left, lower-right, upper-right and upper-left corners), `colors` one per
    // point, each multiplied by `tint`, `indices` in threes. Drawn through the batch with
    // `material`'s shader when it names one, else the particle shader, each quad showing the whole
    // of the material's MainTexture (plain colour without one). Indices out of range drop their
    // triangle.
    void DrawParticles(std::span<const glm::vec3> points, std::span<const Color> colors,
                       std::span<const int> indices, const Color& tint, const Material* material);
    // A laid-out text with its upper-left corner at `origin`; `right` and `down` are one pixel
    // of the layout in world units.
    void DrawText(const TextLayout& text, const glm::vec3& origin, const glm::vec3& right,
                  const glm::vec3& down, const Color& tint);
    // A depth-tested mesh with `material` (its shader, else the unlit vertex-colour one; its
    // properties bound by name).
    void DrawMesh(const MeshDraw& mesh, const Material* material);

private:
    DrawCache& cache;
    const Camera& camera;
    glm::ivec2 targetSize;
    float pixelsPerUnit;
    glm::mat4 view;
    glm::mat4 projection;
    Paths paths;
    std::vector<BatchVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// A colour as the batch's vertex colour: each channel clamped to 0..1, then 0..255.
std::array<std::uint8_t, 4> ToBytes(const Color& color);

// The texture coordinates of the part of `texture` that `rect` names ((x, y, width, height) in
// 0..1 of the picture from its lower-left corner), as QuadBatch::AddQuad takes them: its
// upper-left corner, then its lower-right one.
std::pair<glm::vec2, glm::vec2> UvCorners(const TextureInfo& texture, const glm::vec4& rect);

// Adds the glyphs of `text` to `batch` with its upper-left corner at `origin`; `right` and
// `down` are one pixel of the layout in the pass's units.
void AddText(QuadBatch& batch, const ShaderProgram& program, const TextLayout& text,
             const glm::vec3& origin, const glm::vec3& right, const glm::vec3& down,
             const Color& tint);

}  // namespace engine::render
