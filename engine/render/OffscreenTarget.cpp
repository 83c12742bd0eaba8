#include "engine/render/OffscreenTarget.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace engine::render {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(const int width, const int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Error(std::string("[Render] cannot make an off-screen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        Log::Error(std::string("[Render] cannot make a software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<OffscreenTarget>(new OffscreenTarget(surface, renderer));
}

OffscreenTarget::OffscreenTarget(SDL_Surface* surface, SDL_Renderer* renderer)
    : surface(surface), renderer(renderer) {}

OffscreenTarget::~OffscreenTarget() {
    ReleaseCache();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

glm::ivec2 OffscreenTarget::Size() const {
    return {surface->w, surface->h};
}

void OffscreenTarget::Present() {
    SDL_RenderFlush(renderer);
}

Pixel OffscreenTarget::ReadPixel(const int x, const int y) {
    SDL_RenderFlush(renderer);
    if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
        return {};
    }
    Uint32 value = 0;
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    std::memcpy(&value, row + x * 4, sizeof(value));
    Pixel pixel;
    SDL_GetRGBA(value, surface->format, &pixel.R, &pixel.G, &pixel.B, &pixel.A);
    return pixel;
}

bool OffscreenTarget::SavePng(const std::filesystem::path& path) {
    SDL_RenderFlush(renderer);
    if (IMG_SavePNG(surface, path.string().c_str()) != 0) {
        Log::Error("[Render] cannot save " + path.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine::render
