#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include <glm/vec2.hpp>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::render {

// A texture and its size in pixels; a null texture when the image could not be had.
struct TextureInfo {
    SDL_Texture* Texture = nullptr;
    glm::ivec2 Size{0};
};

// Textures, fonts and text images of one SDL renderer, made on first use and kept until the
// cache dies (RenderTarget owns one per renderer). A file that cannot be loaded is reported once
// and remembered as missing, so a broken sprite costs one warning, not one per frame.
class DrawCache {
public:
    explicit DrawCache(SDL_Renderer& renderer);
    ~DrawCache();
    DrawCache(const DrawCache&) = delete;
    DrawCache& operator=(const DrawCache&) = delete;

    // The image file at `path` (PNG or any format SDL_image reads) as a texture.
    TextureInfo Texture(const std::filesystem::path& path);

    // The font file at `path` at `pixelSize` (clamped to 1..512), or null when it cannot open.
    TTF_Font* Font(const std::filesystem::path& path, int pixelSize);

    // `text` (UTF-8) drawn in white with the font, as a texture to be tinted by the caller. Empty
    // text, or a font that cannot open, gives a null texture. Text past MAX_TEXT_BYTES is cut
    // there, on a character boundary, before the font library sees it: no screen line holds
    // more. Keeps a few hundred images, failed ones included (null, reported once with the text
    // shortened); the texture stays valid until the next call of Text, so draw it before asking
    // for another.
    TextureInfo Text(const std::filesystem::path& fontPath, int pixelSize, std::string_view text);

    static constexpr std::size_t MAX_TEXT_BYTES = 4096;

    // What has been handed to the font library so far: texts rendered (failures included) and
    // their bytes. A cached text costs nothing here, so these show what drawing costs.
    struct TextRenderCounts {
        std::size_t Renders = 0;
        std::size_t Bytes = 0;
    };
    const TextRenderCounts& TextRenders() const { return textRenders; }

private:
    SDL_Renderer& renderer;
    bool fontsReady = false;
    std::map<std::string, TextureInfo> textures;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    std::map<std::tuple<std::string, int, std::string>, TextureInfo> texts;  // font, size, text
    TextRenderCounts textRenders;
};

}  // namespace engine::render
