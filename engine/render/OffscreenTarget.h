#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/render/RenderTarget.h"

struct SDL_Surface;

namespace engine::render {

// One pixel read back from a surface, 0..255 per channel.
struct Pixel {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t A = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

// A frame drawn into memory with SDL's software renderer: needs no display (it works with
// SDL_VIDEODRIVER=dummy or with no video subsystem at all) and is pixel-exact, so tests and the
// headless app read back or save what a person would see. The surface is 32-bit RGBA.
class OffscreenTarget final : public RenderTarget {
public:
    // A target of `width` x `height` pixels (each at least 1), or null with an error logged when
    // SDL cannot make the surface or the renderer.
    static std::unique_ptr<OffscreenTarget> Create(int width, int height);
    ~OffscreenTarget() override;

    SDL_Renderer& Renderer() override { return *renderer; }
    glm::ivec2 Size() const override;
    void Present() override;

    SDL_Surface& Surface() { return *surface; }
    // The pixel at column x, row y counted from the top (as image files count), after finishing
    // any drawing still queued. Outside the surface: a transparent black pixel.
    Pixel ReadPixel(int x, int y);
    // Writes the surface as a PNG file. False, with an error logged, when it cannot be written.
    bool SavePng(const std::filesystem::path& path);

private:
    OffscreenTarget(SDL_Surface* surface, SDL_Renderer* renderer);

    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

}  // namespace engine::render
