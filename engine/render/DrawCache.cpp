#include "engine/render/DrawCache.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"

namespace engine::render {

namespace {
// Enough for every label of a busy screen; past it the oldest-sorted images are dropped at once,
// which only costs a redraw of the labels still in use.
constexpr std::size_t MAX_TEXT_IMAGES = 256;
}  // namespace

DrawCache::DrawCache(SDL_Renderer& renderer) : renderer(renderer) {}

DrawCache::~DrawCache() {
    for (auto& [key, info] : texts) {
        SDL_DestroyTexture(info.Texture);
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
                            const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const auto key = std::make_tuple(fontPath.string(), std::clamp(pixelSize, 1, 512), text);
    if (const auto known = texts.find(key); known != texts.end()) {
        return known->second;
    }
    TTF_Font* font = Font(fontPath, std::get<1>(key));
    if (font == nullptr) {
        return {};
    }
    SDL_Surface* image = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (image == nullptr) {
        Log::Warning("[Render] cannot draw text \"" + text + "\": " + TTF_GetError());
        return {};
    }
    TextureInfo info;
    info.Texture = SDL_CreateTextureFromSurface(&renderer, image);
    info.Size = {image->w, image->h};
    SDL_FreeSurface(image);
    if (info.Texture == nullptr) {
        return {};
    }
    SDL_SetTextureBlendMode(info.Texture, SDL_BLENDMODE_BLEND);
    if (texts.size() >= MAX_TEXT_IMAGES) {
        for (auto& [oldKey, old] : texts) {
            SDL_DestroyTexture(old.Texture);
        }
        texts.clear();
    }
    texts.emplace(key, info);
    return info;
}

}  // namespace engine::render
