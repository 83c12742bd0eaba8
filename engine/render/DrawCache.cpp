#include "engine/render/DrawCache.h"

#include <algorithm>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace engine::render {

namespace {
// Enough for every label of a busy screen; past it the oldest-sorted images are dropped at once,
// which only costs a redraw of the labels still in use.
constexpr std::size_t MAX_TEXT_IMAGES = 256;
// Enough of a text that could not be drawn to recognise it in the log.
constexpr std::size_t LOGGED_TEXT_BYTES = 48;

}  // namespace

DrawCache::DrawCache(SDL_Renderer& renderer) : renderer(renderer) {}

DrawCache::~DrawCache() {
    for (auto& [key, info] : texts) {
        if (info.Texture != nullptr) {
            SDL_DestroyTexture(info.Texture);
        }
    }
    for (auto& [key, info] : textures) {
        if (info.Texture != nullptr) {
            SDL_DestroyTexture(info.Texture);
        }
    }
    for (auto& [key, font] : fonts) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    if (fontsReady) {
        TTF_Quit();
    }
}

TextureInfo DrawCache::Texture(const std::filesystem::path& path) {
    const std::string key = path.string();
    if (const auto known = textures.find(key); known != textures.end()) {
        return known->second;
    }
    TextureInfo info;
    if (SDL_Surface* image = IMG_Load(key.c_str())) {
        info.Texture = SDL_CreateTextureFromSurface(&renderer, image);
        info.Size = {image->w, image->h};
        SDL_FreeSurface(image);
        if (info.Texture != nullptr) {
            SDL_SetTextureBlendMode(info.Texture, SDL_BLENDMODE_BLEND);
        }
    }
    if (info.Texture == nullptr) {
        Log::Warning("[Render] cannot load image " + key + ": " + IMG_GetError());
        info.Size = {0, 0};
    }
    textures.emplace(key, info);
    return info;
}

TTF_Font* DrawCache::Font(const std::filesystem::path& path, const int pixelSize) {
    const int size = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(path.string(), size);
    if (const auto known = fonts.find(key); known != fonts.end()) {
        return known->second;
    }
    if (!fontsReady) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("[Render] cannot start the font library: ") + TTF_GetError());
            fonts.emplace(key, nullptr);
            return nullptr;
        }
        fontsReady = true;
    }
    TTF_Font* font = TTF_OpenFont(key.first.c_str(), size);
    if (font == nullptr) {
        Log::Warning("[Render] cannot open font " + key.first + ": " + TTF_GetError());
    }
    fonts.emplace(key, font);
    return font;
}

TextureInfo DrawCache::Text(const std::filesystem::path& fontPath, const int pixelSize,
                            const std::string_view whole) {
    const std::string_view text = utf8::HeadBytes(whole, MAX_TEXT_BYTES);
    if (text.empty()) {
        return {};
    }
    auto key = std::make_tuple(fontPath.string(), std::clamp(pixelSize, 1, 512), std::string(text));
    if (const auto known = texts.find(key); known != texts.end()) {
        return known->second;
    }
    TTF_Font* font = Font(fontPath, std::get<1>(key));
    if (font == nullptr) {
        return {};
    }
    if (texts.size() >= MAX_TEXT_IMAGES) {
        for (auto& [oldKey, old] : texts) {
            if (old.Texture != nullptr) {
                SDL_DestroyTexture(old.Texture);
            }
        }
        texts.clear();
    }
    ++textRenders.Renders;
    textRenders.Bytes += text.size();
    TextureInfo info;
    if (SDL_Surface* image =
            TTF_RenderUTF8_Blended(font, std::get<2>(key).c_str(), SDL_Color{255, 255, 255, 255})) {
        info.Texture = SDL_CreateTextureFromSurface(&renderer, image);
        info.Size = {image->w, image->h};
        SDL_FreeSurface(image);
    }
    if (info.Texture != nullptr) {
        SDL_SetTextureBlendMode(info.Texture, SDL_BLENDMODE_BLEND);
    } else {
        // Remembered like an image, so a text that cannot be drawn costs one try and one line.
        const std::string_view shown = utf8::HeadBytes(text, LOGGED_TEXT_BYTES);
        std::string quoted = "\"" + std::string(shown) + "\"";
        if (shown.size() < whole.size()) {
            quoted += " (the start of " + std::to_string(whole.size()) + " bytes)";
        }
        Log::Warning("[Render] cannot draw text " + quoted + ": " + SDL_GetError());
        info.Size = {0, 0};
    }
    texts.emplace(std::move(key), info);
    return info;
}

}  // namespace engine::render
