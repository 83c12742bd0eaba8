/*
 * Turns world-space shapes, pictures, particles, text and meshes into GL draws for one camera's
 * pass. The constructor starts the cache's batch with the camera's matrices, most drawing methods
 * look up a program and queue vertices in that batch, and the destructor flushes what is left.
 * FillConvex, FillTriangles and DrawParticles share two member lists as scratch space, clearing
 * them first. DrawMesh goes round the batch: it flushes, then sets GL state and draws at once.
 */
#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <epoxy/gl.h>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCache.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProgram.h"

namespace engine::render {

namespace {
// Clamping comes before scaling, so the cast cannot wrap: 1.2 gives 255 and -0.3 gives 0. lround
// takes halves away from zero, so 0.5 becomes 127.5 and then 128.
std::uint8_t Channel(const float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// One corner of a mesh as the mesh shaders read it.
struct MeshVertex {
    glm::vec3 Position{0.0f};
    glm::vec2 Uv{0.0f};
    std::array<std::uint8_t, 4> Color{255, 255, 255, 255};
    glm::vec3 Normal{0.0f, 0.0f, -1.0f};
};

// Smooth normals from the triangles: each corner gets the sum of its triangles' area-weighted
// faces.
std::vector<glm::vec3> NormalsOf(const std::span<const glm::vec3> positions,
                                 const std::span<const int> indices) {
    std::vector<glm::vec3> normals(positions.size(), glm::vec3(0.0f));
    // Written as i + 2 because size() - 2 would wrap on an empty list. An incomplete last group is
    // left out: with 7 indices, i takes 0 and 3, and the seventh is ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto a = static_cast<std::size_t>(indices[i]);
        const auto b = static_cast<std::size_t>(indices[i + 1]);
        const auto c = static_cast<std::size_t>(indices[i + 2]);
        // The cross product is as long as twice the triangle's area, which gives the weighting,
        // and its side follows the winding: (0,0,0), (2,0,0), (0,1,0) gives (0,0,2).
        const glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (glm::vec3& normal : normals) {
        const float length = glm::length(normal);
        // A point in no triangle, or one whose faces cancel out, has a sum of about zero. Dividing
        // by that length would yield NaN or noise, so it gets the same normal as MeshVertex's
        // default.
        normal = length > 1e-12f ? normal / length : glm::vec3(0.0f, 0.0f, -1.0f);
    }
    return normals;
}
}  // namespace

std::array<std::uint8_t, 4> ToBytes(const Color& color) {
    return {Channel(color.R), Channel(color.G), Channel(color.B), Channel(color.A)};
}

// The matrices are taken once here, so the batch and DrawMesh keep them even if the camera moves
// during the pass, while ToPixel asks the camera afresh. Cache and camera are held by reference
// and must outlive the context.
DrawContext::DrawContext(DrawCache& cache, const Camera& camera, const glm::ivec2 targetSize,
                         Paths paths)
    : cache(cache),
      camera(camera),
      targetSize(targetSize),
      pixelsPerUnit(camera.PixelsPerUnit()),
      view(camera.ViewMatrix()),
      projection(camera.ProjectionMatrix(camera.Aspect())),
      paths(std::move(paths)) {
    cache.Batch().Begin(projection * view);
}

DrawContext::~DrawContext() {
    cache.Batch().Flush();
}

glm::vec2 DrawContext::ToPixel(const glm::vec3& world) const {
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    // Screen y counts from the bottom and rows from the top: on a target 600 pixels high, y = 150
    // is row 450.
    return {screen.x, static_cast<float>(targetSize.y) - screen.y};
}

std::filesystem::path DrawContext::ContentPath(const std::filesystem::path& relative) const {
    return paths.ContentRoot / relative;
}

const ShaderProgram* DrawContext::ProgramFor(const Material* material,
                                             const std::string_view fallback) {
    if (material != nullptr && !material->Shader().empty()) {
        // When the cache cannot supply the named shader, control drops through to the fallback, so
        // the object can still show.
        if (const ShaderProgram* named = cache.Program(material->Shader())) {
            return named;
        }
    }
    return cache.Program(fallback);
}

void DrawContext::FillConvex(const std::span<const glm::vec3> world, const Color& color) {
    const ShaderProgram* program = cache.Program("shape");
    if (world.size() < 3 || program == nullptr) {
        return;
    }
    vertices.clear();
    indices.clear();
    const std::array<std::uint8_t, 4> bytes = ToBytes(color);
    for (const glm::vec3& point : world) {
        vertices.push_back(BatchVertex{point, {0.0f, 0.0f}, bytes});
    }
    // A fan from the first point covers any convex outline.
    for (std::uint32_t i = 1; i + 1 < static_cast<std::uint32_t>(world.size()); ++i) {
        // Five points give (0,1,2), (0,2,3), (0,3,4): two triangles fewer than points.
        indices.insert(indices.end(), {0, i, i + 1});
    }
    cache.Batch().Add(*program, 0, nullptr, vertices, indices);
}

void DrawContext::FillTriangles(const std::span<const glm::vec3> world,
                                const std::span<const int> triangleIndices,
                                const std::span<const Color> colors, const Color& tint) {
    const ShaderProgram* program = cache.Program("shape");
    if (program == nullptr) {
        return;
    }
    vertices.clear();
    indices.clear();
    // Colours count only when there is exactly one per point; with any other number, not just
    // none, each point takes the tint alone.
    const bool perPoint = colors.size() == world.size();
    for (std::size_t i = 0; i < world.size(); ++i) {
        vertices.push_back(
            BatchVertex{world[i], {0.0f, 0.0f}, ToBytes(perPoint ? colors[i] * tint : tint)});
    }
    const int count = static_cast<int>(world.size());
    for (std::size_t i = 0; i + 2 < triangleIndices.size(); i += 3) {
        const int a = triangleIndices[i];
        const int b = triangleIndices[i + 1];
        const int c = triangleIndices[i + 2];
        // Tested while still signed, because -1 cast to uint32_t would become 4294967295. The
        // whole triangle goes, which keeps the list in threes.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            continue;
        }
        indices.insert(indices.end(), {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                                       static_cast<std::uint32_t>(c)});
    }
    cache.Batch().Add(*program, 0, nullptr, vertices, indices);
}

// The rect's y runs upwards, so a texture stored from the bottom row uses it as it is, and one
// stored from the top row needs v flipped. For rect (0.25, 0.5, 0.5, 0.25) the first case gives
// (0.25, 0.75) and (0.75, 0.5), the second (0.25, 0.25) and (0.75, 0.5).
std::pair<glm::vec2, glm::vec2> UvCorners(const TextureInfo& texture, const glm::vec4& rect) {
    const float left = rect.x;
    const float right = rect.x + rect.z;
    if (texture.RowsFromBottom) {
        return {{left, rect.y + rect.w}, {right, rect.y}};
    }
    return {{left, 1.0f - rect.y - rect.w}, {right, 1.0f - rect.y}};
}

void DrawContext::DrawTexture(const TextureInfo& texture, const std::array<glm::vec3, 4>& corners,
                              const Color& tint, const Material* material) {
    // A material that names no shader is not passed to the batch, so its properties have no effect
    // on the sprite; DrawMesh, by contrast, binds them to its fallback program.
    const bool ownShader = material != nullptr && !material->Shader().empty();
    const ShaderProgram* program = ProgramFor(ownShader ? material : nullptr, "sprite");
    if (program == nullptr) {
        return;
    }
    const auto [uvMin, uvMax] = UvCorners(texture, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    cache.Batch().AddQuad(*program, texture.Texture, ownShader ? material : nullptr, corners,
                          ToBytes(tint), uvMin, uvMax);
}

void DrawContext::DrawParticles(const std::span<const glm::vec3> points,
                                const std::span<const Color> colors,
                                const std::span<const int> triangleIndices, const Color& tint,
                                const Material* material) {
    const bool ownShader = material != nullptr && !material->Shader().empty();
    const ShaderProgram* program = ProgramFor(ownShader ? material : nullptr, "particles");
    if (program == nullptr || points.empty()) {
        return;
    }
    const std::string picture =
        material != nullptr ? material->GetTexture(Material::MAIN_TEXTURE) : std::string();
    const unsigned texture = picture.empty() ? 0U : cache.MaterialTexture(picture);
    // An image's first row is v = 0, so the quad's upper corners take v = 0.
    static constexpr std::array<glm::vec2, 4> CORNER_UVS{
        {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}}};
    vertices.clear();
    indices.clear();
    const bool perPoint = colors.size() == points.size();
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The corner comes from the place in the list, so points must arrive in whole quads: point
        // 6 has 6 % 4 = 2, the upper-right corner at (1, 0). One missing point would shift the
        // picture on the quads after it.
        vertices.push_back(
            BatchVertex{points[i], CORNER_UVS[i % 4], ToBytes(perPoint ? colors[i] * tint : tint)});
    }
    const auto count = static_cast<std::ptrdiff_t>(points.size());
    for (std::size_t i = 0; i + 2 < triangleIndices.size(); i += 3) {
        const auto first = triangleIndices.begin() + static_cast<std::ptrdiff_t>(i);
        if (std::all_of(first, first + 3,
                        [count](const int index) { return index >= 0 && index < count; })) {
            for (auto corner = first; corner != first + 3; ++corner) {
                indices.push_back(static_cast<std::uint32_t>(*corner));
            }
        }
    }
    cache.Batch().Add(*program, texture, ownShader ? material : nullptr, vertices, indices);
}

void DrawContext::DrawText(const TextLayout& text, const glm::vec3& origin, const glm::vec3& right,
                           const glm::vec3& down, const Color& tint) {
    if (const ShaderProgram* program = cache.Program("text")) {
        AddText(cache.Batch(), *program, text, origin, right, down, tint);
    }
}

void AddText(QuadBatch& batch, const ShaderProgram& program, const TextLayout& text,
             const glm::vec3& origin, const glm::vec3& right, const glm::vec3& down,
             const Color& tint) {
    const std::array<std::uint8_t, 4> color = ToBytes(tint);
    // Maps layout pixels into the world: with right (0.01, 0, 0) and down (0, -0.01, 0), pixel
    // (20, 10) lies at origin + (0.2, -0.1, 0).
    const auto at = [&](const float x, const float y) { return origin + right * x + down * y; };
    for (const GlyphQuad& glyph : text.Glyphs) {
        // Layout y grows downwards, so Max.y is the glyph's lower edge and the corners run
        // lower-left, lower-right, upper-right, upper-left. The page is taken per glyph, so one
        // text may use several textures.
        batch.AddQuad(program, glyph.Page, nullptr,
                      {at(glyph.Min.x, glyph.Max.y), at(glyph.Max.x, glyph.Max.y),
                       at(glyph.Max.x, glyph.Min.y), at(glyph.Min.x, glyph.Min.y)},
                      color, glyph.UvMin, glyph.UvMax);
    }
}

// 1. Draw what the batch holds, so the mesh lands in order.
// 2. Interleave the mesh's vertices (normals made when it has none) and stream them.
// 3. Program and uniforms: pass matrices, white defaults for the tint colours, the material's
//    properties by name; depth tested, written only for opaque meshes.
void DrawContext::DrawMesh(const MeshDraw& mesh, const Material* material) {
    const ShaderProgram* program = ProgramFor(material, "unlit");
    if (program == nullptr || mesh.Positions.empty() || mesh.Indices.empty()) {
        return;
    }
    cache.Batch().Flush();
    const std::size_t count = mesh.Positions.size();
    // Declared out here because the span below may point into it until the corners are filled.
    std::vector<glm::vec3> made;
    std::span<const glm::vec3> normals = mesh.Normals;
    if (normals.size() != count) {
        made = NormalsOf(mesh.Positions, mesh.Indices);
        normals = made;
    }
    const bool perPoint = mesh.Colors.size() == count;
    const bool uvs = mesh.Uvs.size() == count;
    std::vector<MeshVertex> corners(count);
    for (std::size_t i = 0; i < count; ++i) {
        corners[i].Position = mesh.Positions[i];
        corners[i].Normal = normals[i];
        corners[i].Uv = uvs ? mesh.Uvs[i] : glm::vec2(0.0f);
        corners[i].Color = ToBytes(perPoint ? mesh.Colors[i] * mesh.Tint : mesh.Tint);
    }
    std::vector<std::uint32_t> drawn;
    drawn.reserve(mesh.Indices.size());
    for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        const bool inside = std::all_of(
            mesh.Indices.begin() + static_cast<std::ptrdiff_t>(i),
            mesh.Indices.begin() + static_cast<std::ptrdiff_t>(i + 3),
            [&](const int index) { return index >= 0 && static_cast<std::size_t>(index) < count; });
        if (inside) {
            for (std::size_t k = 0; k < 3; ++k) {
                drawn.push_back(static_cast<std::uint32_t>(mesh.Indices[i + k]));
            }
        }
    }
    if (drawn.empty()) {
        return;
    }
    static const VertexLayout LAYOUT{sizeof(MeshVertex), offsetof(MeshVertex, Position),
                                     offsetof(MeshVertex, Uv), offsetof(MeshVertex, Color),
                                     offsetof(MeshVertex, Normal)};
    cache.Meshes().Upload(LAYOUT, corners.data(), corners.size() * sizeof(MeshVertex), drawn);

    glUseProgram(program->Id());
    glUniformMatrix4fv(program->Uniform("u_ViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(projection * view));
    glUniformMatrix4fv(program->Uniform("u_View"), 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(program->Uniform("u_Model"), 1, GL_FALSE, glm::value_ptr(mesh.LocalToWorld));
    // Uniforms keep their values in the program between draws, so without this reset a mesh could
    // show an earlier material's colour. It has to precede BindMaterial, whose values replace
    // these.
    for (const char* white : {"_Color", "_Tint"}) {
        glUniform4f(program->Uniform(white), 1.0f, 1.0f, 1.0f, 1.0f);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache.WhiteTexture());
    glUniform1i(program->Uniform("u_MainTexture"), 0);
    if (material != nullptr) {
        program->BindMaterial(
            *material, [this](const std::string& path) { return cache.MaterialTexture(path); }, 1);
    }
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that coverage builds up in the target: 0.5 drawn over 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA would leave it at 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(mesh.WritesDepth ? GL_TRUE : GL_FALSE);
    if (mesh.CullsBackFaces) {
        // A front face winds counter-clockwise about its outward normal; a transform that
        // mirrors (the cameras' view does, and so may the object) turns it clockwise on screen.
        const bool mirrored = glm::determinant(glm::mat3(view * mesh.LocalToWorld)) < 0.0f;
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Two mirrorings cancel out: if the view flips one axis and the object is scaled by (-1,
        // 1, 1), the determinant is positive and front faces are counter-clockwise again.
        glFrontFace(mirrored ? GL_CW : GL_CCW);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(drawn.size()), GL_UNSIGNED_INT, nullptr);
    glDisable(GL_CULL_FACE);
    // Leaves depth writes off, so what the batch draws next does not write depth. The mask also
    // governs glClear, so a depth clear needs it turned on first.
    glDepthMask(GL_FALSE);
}

}  // namespace engine::render
