#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/QuadBatch.h"
#include "engine/render/StreamBuffers.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::render {

class ShaderProgram;

// A texture and its size in pixels; texture 0 when the image could not be had.
struct TextureInfo {
    unsigned Texture = 0;
    glm::ivec2 Size{0};
    // Its first row is the picture's bottom (a camera's picture), not its top (an image file).
    bool RowsFromBottom = false;
};

// One glyph of a laid-out text: its rectangle in pixels from the text's upper-left corner (x
// right, y down) and where it sits in its atlas page (uv, v down).
struct GlyphQuad {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};
    glm::vec2 UvMin{0.0f};
    glm::vec2 UvMax{0.0f};
    unsigned Page = 0;  // the atlas texture
};

// A line of text laid out from a glyph atlas: its size in pixels and its glyphs. Empty (no
// glyphs) when the text could not be drawn.
struct TextLayout {
    glm::ivec2 Size{0};
    std::vector<GlyphQuad> Glyphs;
    bool Drawn() const { return !Glyphs.empty(); }
};

// Textures, fonts, glyph atlases, laid-out texts and shader programs of one GL context, made on
// first use and kept until the cache dies (RenderTarget owns one per target); also the batch the
// target's frames are drawn through. A file that cannot be loaded is reported once and remembered
// as missing, so a broken sprite costs one warning, not one per frame. Every call needs the
// target's context current (the render system makes it so while it draws).
class DrawCache {
public:
    DrawCache();
    ~DrawCache();
    DrawCache(const DrawCache&) = delete;
    DrawCache& operator=(const DrawCache&) = delete;

    // Where material textures and shader programs are found from now on.
    void SetFolders(std::filesystem::path contentRoot, std::filesystem::path shaderFolder);

    // The image file at `path` (PNG or any format SDL_image reads) as a texture.
    TextureInfo Texture(const std::filesystem::path& path);
    // A sprite's picture: a camera's (RenderTexture.h) for "camera:<name>", else the image file
    // at `path` under the content root.
    TextureInfo SpriteTexture(const std::string& path);
    // Binds the frame buffer of the camera picture `name`, made or resized to `size` (each side
    // 1..4096) with a depth buffer; false (logged once) when GL cannot make it.
    bool BindRenderTexture(const std::string& name, glm::ivec2 size);
    // The picture a camera drew under `name`; texture 0 before any camera drew it.
    TextureInfo RenderTexture(std::string_view name) const;
    // A material's texture: its path is relative to the content root. 0 when it cannot load.
    unsigned MaterialTexture(const std::string& relative);
    // A one-pixel white texture, for what is drawn in plain colour.
    unsigned WhiteTexture();

    // The font file at `path` at `pixelSize` (clamped to 1..512) in `style` (the font library's
    // TTF_STYLE_ flags: bold and italic are made from the one file), or null when it cannot open.
    TTF_Font* Font(const std::filesystem::path& path, int pixelSize, int style = 0);

    // `text` (UTF-8) laid out in the font and `style` (as Font takes it) from its glyph atlas,
    // each glyph rendered by the font library once per font, size and style; the caller tints it.
    // Empty text, or a font that cannot open, gives an empty layout. Text past MAX_TEXT_BYTES is
    // cut there, on a character boundary, before it is laid out: no screen line holds more. Keeps a
    // few hundred layouts, failed ones included (reported once with the text shortened); the layout
    // stays valid until the next call of Text, so draw it before asking for another.
    const TextLayout& Text(const std::filesystem::path& fontPath, int pixelSize,
                           std::string_view text, int style = 0);

    // The width in pixels the layout of Text(fontPath, pixelSize, text, style) has, without
    // keeping a layout: what the user interface fits and places texts by. 0 when it cannot open
    // the font or the text is empty.
    int TextWidth(const std::filesystem::path& fontPath, int pixelSize, std::string_view text,
                  int style = 0);

    static constexpr std::size_t MAX_TEXT_BYTES = 4096;

    // What has been laid out so far: texts (failures included) and their bytes. A cached text
    // costs nothing here, so these show what drawing costs.
    struct TextRenderCounts {
        std::size_t Renders = 0;
        std::size_t Bytes = 0;
    };
    const TextRenderCounts& TextRenders() const { return textRenders; }
    // How many glyph images the font library has rendered into the atlases, over every font, size
    // and style.
    std::size_t GlyphRenders() const;

    // The program named `name` from the shader folder, compiled on first use; null (reported
    // once, with the file and line of each error) when it does not compile.
    const ShaderProgram* Program(std::string_view name);

    QuadBatch& Batch() { return batch; }

    // The buffers meshes are streamed through.
    StreamBuffers& Meshes() { return meshes; }

private:
    struct Atlas;
    // Font file, pixel size and style.
    using FontKey = std::tuple<std::string, int, int>;
    Atlas& AtlasFor(const FontKey& key);

    std::filesystem::path contentRoot;
    std::filesystem::path shaderFolder;
    bool fontsReady = false;
    unsigned white = 0;
    std::map<std::string, TextureInfo> textures;
    struct CameraPicture {
        TextureInfo Picture;
        unsigned FrameBuffer = 0;
        unsigned Depth = 0;
        bool Broken = false;
    };
    std::map<std::string, CameraPicture, std::less<>> cameraPictures;
    std::map<FontKey, TTF_Font*> fonts;
    std::map<FontKey, std::unique_ptr<Atlas>> atlases;
    std::map<std::tuple<FontKey, std::string>, TextLayout> texts;
    std::map<std::string, std::unique_ptr<ShaderProgram>, std::less<>> programs;
    TextRenderCounts textRenders;
    StreamBuffers meshes;
    QuadBatch batch;
};

}  // namespace engine::render
