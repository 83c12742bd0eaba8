/*
 * Loads or builds GL textures, camera frame buffers, fonts, glyph atlases, text layouts and shader
 * programs on first request, then answers from maps. Failed loads are stored as well, as a zero
 * texture or a null pointer, so a repeated request finds the failure instead of trying again. Text
 * flows through several of these stores: a string is cut and looked up, its font opened, each
 * character rendered into an atlas page once, and the resulting quads kept under font and string.
 * Layouts can be thrown away and rebuilt cheaply because the atlases outlive them. The GL context
 * must be current, including during destruction.
 */
#include "engine/render/DrawCache.h"

#include <algorithm>
#include <cstdint>
#include <epoxy/gl.h>
#include <optional>
#include <string>
#include <unordered_map>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProgram.h"

namespace engine::render {

namespace {
// Enough for every label of a busy screen; past it the oldest-sorted layouts are dropped at once,
// which only costs laying out the labels still in use again.
constexpr std::size_t MAX_TEXT_IMAGES = 256;
// Enough of a text that could not be drawn to recognise it in the log.
constexpr std::size_t LOGGED_TEXT_BYTES = 48;
// An atlas page holds a few hundred glyphs of a large size; a new page opens when one is full.
constexpr int ATLAS_PAGE_PIXELS = 1024;

// The next code point of UTF-8 `text` from `at`, U+FFFD for a byte that starts no character.
char32_t NextCodePoint(const std::string_view text, std::size_t& at) {
    // Needs `at` to be inside the text. Each path moves `at` forward by at least one byte, so the
    // loops in Text and TextWidth end on malformed input too.
    const auto lead = static_cast<unsigned char>(text[at]);
    int length = 1;
    char32_t value = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        length = 4;
        value = lead & 0x07U;
    } else if (lead >= 0xE0) {
        // Leads of 0xF8 and above also arrive here; length 1 marks them as invalid for the check
        // below.
        length = lead < 0xF0 ? 3 : 1;
        value = lead & 0x0FU;
    } else if (lead >= 0xC0) {
        length = 2;
        value = lead & 0x1FU;
    } else if (lead >= 0x80) {
        ++at;
        return U'\uFFFD';
    }
    if (length == 1 && lead >= 0x80) {
        ++at;
        return U'\uFFFD';
    }
    // A character cut off by the end of the text consumes the rest and yields a single U+FFFD.
    if (at + static_cast<std::size_t>(length) > text.size()) {
        at = text.size();
        return U'\uFFFD';
    }
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
        if ((next & 0xC0U) != 0x80U) {
            // Stops on the offending byte rather than after it, so that byte gets its own chance
            // to start a character.
            at += static_cast<std::size_t>(k);
            return U'\uFFFD';
        }
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
        value = (value << 6U) | (next & 0x3FU);
    }
    at += static_cast<std::size_t>(length);
    return value;
}

// Leaves the new texture bound to GL_TEXTURE_2D. Null `pixels` reserves storage without filling
// it, as camera pictures need.
unsigned MakeTexture(const int width, const int height, const GLenum format, const void* pixels) {
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are packed without padding; GL's default of 4 would misread one-byte pixels whenever
    // the width is not a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    // GL's default minifying filter expects mipmaps, and none are made here, so without this line
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}
}  // namespace

// The glyphs of one font at one size, each rendered once into pages of coverage (one byte a
// pixel), packed in shelves.
struct DrawCache::Atlas {
    // A Size of zero means there is nothing to draw, though Advance may still move the pen. At is
    // the image's upper-left pixel within Page.
    struct Glyph {
        int Advance = 0;
        int Offset = 0;  // the image's left edge from the pen, pixels
        glm::ivec2 Size{0};
        glm::ivec2 At{0};
        unsigned Page = 0;
    };

    ~Atlas() {
        for (const unsigned page : pages) {
            glDeleteTextures(1, &page);
        }
    }

    // 1. Metrics from the font; a glyph the font cannot render keeps its advance, no image.
    // 2. The glyph's image as the font library renders a line of that one character.
    // 3. Its coverage into the current shelf, a new shelf or a new page.
    const Glyph& Get(TTF_Font* font, const char32_t codePoint) {
        if (const auto known = glyphs.find(codePoint); known != glyphs.end()) {
            return known->second;
        }
        Glyph glyph;
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = 0;
        if (TTF_GlyphMetrics32(font, static_cast<Uint32>(codePoint), &minX, &maxX, &minY, &maxY,
                               &glyph.Advance) != 0) {
            glyph.Advance = 0;
        }
        // Only an overhang to the left shifts the image: minX of -2 starts it 2 pixels before the
        // pen, while minX of 3 leaves it at the pen.
        glyph.Offset = std::min(minX, 0);
        // Counts attempts, so a character whose rendering fails is included, once.
        ++rendered;
        SDL_Surface* image = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codePoint),
                                                       SDL_Color{255, 255, 255, 255});
        if (image != nullptr) {
            // RGBA32 fixes the byte order as R, G, B, A on any machine; Place relies on alpha
            // being the fourth byte.
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(image);
            // An image larger than a page could never be placed, so it is skipped and the glyph
            // keeps only its advance.
            if (rgba != nullptr && rgba->w > 0 && rgba->h > 0 && rgba->w <= ATLAS_PAGE_PIXELS &&
                rgba->h <= ATLAS_PAGE_PIXELS) {
                Place(glyph, *rgba);
            }
            SDL_FreeSurface(rgba);
        }
        // Stored even without an image, so the font is not asked again. References to
        // unordered_map elements survive later insertions, so callers may hold the result while
        // more glyphs are added.
        return glyphs.emplace(codePoint, glyph).first->second;
    }

    // Needs an image no larger than a page on either side. Only the last page is filled; earlier
    // ones are left as they are once a new page opens.
    void Place(Glyph& glyph, SDL_Surface& image) {
        const glm::ivec2 size{image.w, image.h};
        // Starts a shelf below the tallest glyph of the current one: at shelfX 1000 a 40-pixel
        // image would reach 1040, past 1024, so it moves down. The extra pixel keeps linear
        // filtering from mixing neighbouring glyphs.
        if (pages.empty() || shelfX + size.x > ATLAS_PAGE_PIXELS) {
            shelfX = 0;
            shelfY += shelfHeight + 1;
            shelfHeight = 0;
        }
        // Tested for each glyph, not just on a new shelf, because a taller glyph can overrun the
        // bottom from a shelf that shorter ones fitted. It also resets the shelf moved above when
        // no page existed yet.
        if (pages.empty() || shelfY + size.y > ATLAS_PAGE_PIXELS) {
            // Pages begin at zero coverage, so the gaps between glyphs stay transparent.
            const std::vector<std::uint8_t> clear(
                static_cast<std::size_t>(ATLAS_PAGE_PIXELS) * ATLAS_PAGE_PIXELS, 0);
            pages.push_back(
                MakeTexture(ATLAS_PAGE_PIXELS, ATLAS_PAGE_PIXELS, GL_RED, clear.data()));
            shelfX = 0;
            shelfY = 0;
            shelfHeight = 0;
        }
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(size.x) * size.y);
        const auto* pixels = static_cast<const std::uint8_t*>(image.pixels);
        for (int row = 0; row < size.y; ++row) {
            for (int column = 0; column < size.x; ++column) {
                // The image is white throughout, so its shape is in alpha alone. Rows are stepped
                // by pitch, which can be wider than four bytes per pixel.
                coverage[static_cast<std::size_t>(row) * size.x + column] =
                    pixels[row * image.pitch + column * 4 + 3];
            }
        }
        glBindTexture(GL_TEXTURE_2D, pages.back());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX, shelfY, size.x, size.y, GL_RED, GL_UNSIGNED_BYTE,
                        coverage.data());
        glyph.Size = size;
        glyph.At = {shelfX, shelfY};
        glyph.Page = pages.back();
        // Leaves one empty pixel before the next glyph, as between shelves.
        shelfX += size.x + 1;
        shelfHeight = std::max(shelfHeight, size.y);
    }

    std::unordered_map<char32_t, Glyph> glyphs;
    std::size_t rendered = 0;
    std::vector<unsigned> pages;
    // The next free spot on the last page, and the height of the tallest glyph on its current
    // shelf.
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
};

// The batch is declared last, so the other members already exist when it receives this cache, and
// it is destroyed before them.
DrawCache::DrawCache() : batch(*this) {}

DrawCache::~DrawCache() {
    for (auto& [key, info] : textures) {
        if (info.Texture != 0) {
            glDeleteTextures(1, &info.Texture);
        }
    }
    if (white != 0) {
        glDeleteTextures(1, &white);
    }
    for (auto& [name, picture] : cameraPictures) {
        glDeleteFramebuffers(1, &picture.FrameBuffer);
        glDeleteRenderbuffers(1, &picture.Depth);
        glDeleteTextures(1, &picture.Picture.Texture);
    }

    // Deletes the page textures now; the fonts must then be closed before TTF_Quit shuts the
    // library down.
    atlases.clear();
    for (auto& [key, font] : fonts) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    // Quits only if TTF_Init succeeded here, which keeps the library's start and quit calls
    // balanced.
    if (fontsReady) {
        TTF_Quit();
    }
}

// Textures are keyed by full path, so a new content root leads to new entries. Programs are keyed
// by name alone, so one already loaded stays in use.
void DrawCache::SetFolders(std::filesystem::path content, std::filesystem::path shaders) {
    contentRoot = std::move(content);
    shaderFolder = std::move(shaders);
}

TextureInfo DrawCache::Texture(const std::filesystem::path& path) {
    const std::string key = path.string();
    if (const auto known = textures.find(key); known != textures.end()) {
        return known->second;
    }
    TextureInfo info;
    if (SDL_Surface* image = IMG_Load(key.c_str())) {
        if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0)) {
            // Copies row by row because the surface's pitch may include padding, while the upload
            // expects width * 4 bytes a row.
            std::vector<std::uint8_t> rows(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
            for (int row = 0; row < rgba->h; ++row) {
                std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch,
                            rgba->w * 4, rows.data() + static_cast<std::size_t>(row) * rgba->w * 4);
            }
            info.Texture = MakeTexture(rgba->w, rgba->h, GL_RGBA, rows.data());
            info.Size = {rgba->w, rgba->h};
            SDL_FreeSurface(rgba);
        }
        SDL_FreeSurface(image);
    }
    if (info.Texture == 0) {
        Log::Warning("[Render] cannot load image " + key + ": " + IMG_GetError());
        info.Size = {0, 0};
    }
    // Failures are stored too, with texture 0 and no size, which limits the warning to the first
    // request.
    textures.emplace(key, info);
    return info;
}

TextureInfo DrawCache::SpriteTexture(const std::string& path) {
    // Camera pictures are looked up afresh each time and never enter the image map, so a sprite
    // follows a picture that appears or changes size later.
    if (const std::optional<std::string_view> name = RenderTextureName(path)) {
        return RenderTexture(*name);
    }
    return Texture(contentRoot / path);
}

bool DrawCache::BindRenderTexture(const std::string& name, const glm::ivec2 wanted) {
    // A request for 0 x 5000 becomes 1 x 4096.
    const glm::ivec2 size = glm::clamp(wanted, glm::ivec2(1), glm::ivec2(4096));
    // Creates an empty entry on first use; its zero FrameBuffer is what sends it into the setup
    // below.
    CameraPicture& picture = cameraPictures[name];
    if (picture.Broken) {
        return false;
    }
    if (picture.FrameBuffer == 0 || picture.Picture.Size != size) {
        if (picture.FrameBuffer == 0) {
            glGenFramebuffers(1, &picture.FrameBuffer);
            glGenRenderbuffers(1, &picture.Depth);
            picture.Picture.Texture = MakeTexture(size.x, size.y, GL_RGBA, nullptr);
        } else {
            // Resizing gives the same texture new storage, so its id stays valid for whoever
            // already holds it. The old contents are lost.
            glBindTexture(GL_TEXTURE_2D, picture.Picture.Texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
        }
        picture.Picture.Size = size;
        // GL draws with row 0 at the bottom, unlike a loaded image, so whoever shows the picture
        // has to flip it.
        picture.Picture.RowsFromBottom = true;
        glBindRenderbuffer(GL_RENDERBUFFER, picture.Depth);
        // Depth storage must match the colour texture's size, so it is remade together with it.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, picture.FrameBuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               picture.Picture.Texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  picture.Depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("[Render] cannot make the camera picture '" + name + "'");
            // Broken is permanent for this name: later calls return false at once, without another
            // log line, and RenderTexture reports no picture.
            picture.Broken = true;
            return false;
        }
    }
    // The frame buffer stays bound on return for the camera to draw into; the caller has to bind
    // its next target itself.
    glBindFramebuffer(GL_FRAMEBUFFER, picture.FrameBuffer);
    return true;
}

TextureInfo DrawCache::RenderTexture(const std::string_view name) const {
    const auto found = cameraPictures.find(name);
    return found != cameraPictures.end() && !found->second.Broken ? found->second.Picture
                                                                  : TextureInfo{};
}

unsigned DrawCache::MaterialTexture(const std::string& relative) {
    // Without this, an empty name would be joined to the content root and the folder itself tried
    // as an image.
    if (relative.empty()) {
        return 0;
    }
    return Texture(contentRoot / relative).Texture;
}

unsigned DrawCache::WhiteTexture() {
    if (white == 0) {
        const std::uint8_t pixel[4] = {255, 255, 255, 255};
        white = MakeTexture(1, 1, GL_RGBA, pixel);
    }
    return white;
}

TTF_Font* DrawCache::Font(const std::filesystem::path& path, const int pixelSize, const int style) {
    // Clamped before the key is built, so sizes 512 and 600 share one entry. Text and TextWidth
    // clamp the same way to reach the matching atlas.
    const int size = std::clamp(pixelSize, 1, 512);
    const FontKey key{path.string(), size, style};
    if (const auto known = fonts.find(key); known != fonts.end()) {
        return known->second;
    }
    if (!fontsReady) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("[Render] cannot start the font library: ") + TTF_GetError());
            // Only this key is marked as failed; a different font or size will try to start the
            // library again.
            fonts.emplace(key, nullptr);
            return nullptr;
        }
        fontsReady = true;
    }
    const std::string& file = std::get<0>(key);
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (font == nullptr) {
        Log::Warning("[Render] cannot open font " + file + ": " + TTF_GetError());
    } else {
        TTF_SetFontStyle(font, style);
    }
    fonts.emplace(key, font);
    return font;
}

DrawCache::Atlas& DrawCache::AtlasFor(const FontKey& key) {
    auto& atlas = atlases[key];
    if (!atlas) {
        atlas = std::make_unique<Atlas>();
    }
    return *atlas;
}

// 1. Cut the text, look it up.
// 2. Pen positions glyph by glyph, by the whole-pixel advances of the atlas's glyphs (which
//    TextWidth measures the same way); each glyph's image from the atlas.
// 3. Shift so the leftmost image starts at 0; the height is the font's line height.
const TextLayout& DrawCache::Text(const std::filesystem::path& fontPath, const int pixelSize,
                                  const std::string_view whole, const int style) {
    static const TextLayout nothing;
    // The cut comes before the lookup, so texts that differ only past the limit share one layout.
    const std::string_view text = utf8::HeadBytes(whole, MAX_TEXT_BYTES);
    if (text.empty()) {
        return nothing;
    }
    const FontKey fontKey{fontPath.string(), std::clamp(pixelSize, 1, 512), style};
    auto key = std::make_tuple(fontKey, std::string(text));
    if (const auto known = texts.find(key); known != texts.end()) {
        return known->second;
    }
    TTF_Font* font = Font(fontPath, std::get<1>(fontKey), style);
    if (font == nullptr) {
        return nothing;
    }
    // Empties the map before inserting, so the new layout survives while references returned
    // earlier become invalid. Atlases are kept, so laying a text out again renders no known glyph
    // twice.
    if (texts.size() >= MAX_TEXT_IMAGES) {
        texts.clear();
    }
    ++textRenders.Renders;
    textRenders.Bytes += text.size();
    Atlas& atlas = AtlasFor(fontKey);
    TextLayout layout;
    int pen = 0;
    int left = 0;
    int right = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t codePoint = NextCodePoint(text, at);
        const Atlas::Glyph& glyph = atlas.Get(font, codePoint);
        if (glyph.Size.x > 0) {
            GlyphQuad quad;
            // Positions are relative to the first pen position for now, so x may be negative until
            // the shift below.
            quad.Min = {static_cast<float>(pen + glyph.Offset), 0.0f};
            quad.Max = quad.Min + glm::vec2(glyph.Size);
            constexpr auto page = static_cast<float>(ATLAS_PAGE_PIXELS);
            // Page pixels to 0..1: a 32 x 64 image at (256, 512) spans u 0.25 to 0.28125 and v 0.5
            // to 0.5625.
            quad.UvMin = glm::vec2(glyph.At) / page;
            quad.UvMax = glm::vec2(glyph.At + glyph.Size) / page;
            quad.Page = glyph.Page;
            left = std::min(left, pen + glyph.Offset);
            right = std::max(right, pen + glyph.Offset + glyph.Size.x);
            layout.Glyphs.push_back(quad);
        }
        pen += glyph.Advance;
    }
    // Counts the final advance, so a trailing space still adds width.
    right = std::max(right, pen);
    // With a first glyph at offset -2, 12 wide and advancing 10, left is -2 and right is 10: the
    // width is 12 and the quad moves right by 2.
    layout.Size = {right - left, TTF_FontHeight(font)};
    for (GlyphQuad& quad : layout.Glyphs) {
        quad.Min.x -= static_cast<float>(left);
        quad.Max.x -= static_cast<float>(left);
    }
    if (layout.Size.x <= 0 || layout.Glyphs.empty()) {
        // Remembered like an image, so a text that cannot be drawn costs one try and one line.
        const std::string_view shown = utf8::HeadBytes(text, LOGGED_TEXT_BYTES);
        std::string quoted = "\"" + std::string(shown) + "\"";
        if (shown.size() < whole.size()) {
            quoted += " (the start of " + std::to_string(whole.size()) + " bytes)";
        }
        Log::Warning("[Render] cannot draw text " + quoted + ": it has no width");
        // Drops any glyphs collected, so Drawn() is false for the stored result.
        layout = TextLayout{};
    }
    // Map elements do not move when others are added, so the reference holds until the map is
    // cleared.
    return texts.emplace(std::move(key), std::move(layout)).first->second;
}

std::size_t DrawCache::GlyphRenders() const {
    std::size_t total = 0;
    for (const auto& [key, atlas] : atlases) {
        total += atlas->rendered;
    }
    return total;
}

// Repeats the pen arithmetic of Text and must change with it, or fitted widths would stop matching
// drawn ones. It renders missing glyphs into the shared atlas, so measuring first saves that work
// when drawing, but it does not add to the text counts.
int DrawCache::TextWidth(const std::filesystem::path& fontPath, const int pixelSize,
                         const std::string_view whole, const int style) {
    const std::string_view text = utf8::HeadBytes(whole, MAX_TEXT_BYTES);
    const FontKey fontKey{fontPath.string(), std::clamp(pixelSize, 1, 512), style};
    TTF_Font* font = text.empty() ? nullptr : Font(fontPath, std::get<1>(fontKey), style);
    if (font == nullptr) {
        return 0;
    }
    Atlas& atlas = AtlasFor(fontKey);
    int pen = 0;
    int left = 0;
    int right = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Atlas::Glyph& glyph = atlas.Get(font, NextCodePoint(text, at));
        if (glyph.Size.x > 0) {
            left = std::min(left, pen + glyph.Offset);
            right = std::max(right, pen + glyph.Offset + glyph.Size.x);
        }
        pen += glyph.Advance;
    }
    return std::max(right, pen) - left;
}

const ShaderProgram* DrawCache::Program(const std::string_view name) {
    if (const auto known = programs.find(name); known != programs.end()) {
        return known->second.get();
    }
    // A null result is stored as well, so a program that failed to load is not compiled again on
    // the next request.
    auto loaded = ShaderProgram::Load(shaderFolder, name);
    return programs.emplace(std::string(name), std::move(loaded)).first->second.get();
}

}  // namespace engine::render
