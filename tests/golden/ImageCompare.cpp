/*
 * Decodes PNGs into tightly packed RGBA bytes, compares two such pictures pixel by pixel, and
 * encodes them back to PNG. Loading brings every picture to the same byte layout, so the
 * comparison can walk both arrays with one index. The comparison also builds a picture of where
 * the two differ, which can be saved like a frame.
 */
#include "tests/golden/ImageCompare.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

namespace pim::golden {

std::optional<Image> LoadPng(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (loaded == nullptr) {
        return std::nullopt;
    }
    // RGBA32 means the bytes lie in R, G, B, A order on either endianness, whatever format the
    // file decoded to.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return std::nullopt;
    }
    Image image{rgba->w, rgba->h, {}};
    image.Pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    // SDL may pad its rows, so pitch can exceed width * 4; copying row by row drops the padding.
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(image.Pixels.data() + static_cast<std::size_t>(row) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

bool SavePng(const Image& image, const std::filesystem::path& path) {
    // The surface borrows this memory through a non-const pointer, so the copy has to outlive it;
    // freeing the surface leaves the pixels alone.
    std::vector<std::uint8_t> pixels = image.Pixels;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), image.Width, image.Height, 32, image.Width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return false;
    }
    const bool saved = IMG_SavePNG(surface, path.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

Difference Compare(const Image& expected, const Image& actual, const int tolerance) {
    Difference difference;
    difference.SameSize = expected.Width == actual.Width && expected.Height == actual.Height &&
                          expected.Pixels.size() == actual.Pixels.size();
    // Pictures of different size return before a map exists, so check SameSize first.
    if (!difference.SameSize) {
        return difference;
    }
    difference.Map =
        Image{actual.Width, actual.Height, std::vector<std::uint8_t>(actual.Pixels.size())};
    for (std::size_t at = 0; at < actual.Pixels.size(); at += 4) {
        int largest = 0;
        for (std::size_t channel = 0; channel < 4; ++channel) {
            largest = std::max(largest, std::abs(static_cast<int>(expected.Pixels[at + channel]) -
                                                 static_cast<int>(actual.Pixels[at + channel])));
        }
        difference.Largest = std::max(difference.Largest, largest);
        std::uint8_t* shown = difference.Map.Pixels.data() + at;
        // A pixel counts once, by its worst channel, alpha included: at tolerance 8, a difference
        // of 8 passes and 9 counts.
        if (largest > tolerance) {
            ++difference.PixelsOver;
            shown[0] = 255;
            shown[1] = 0;
            shown[2] = 0;
        } else {
            // A quarter of the mean brightness: white gives 765 / 12 = 63, dim enough for the red
            // to stand out.
            const auto grey = static_cast<std::uint8_t>(
                (actual.Pixels[at] + actual.Pixels[at + 1] + actual.Pixels[at + 2]) / 12);
            shown[0] = grey;
            shown[1] = grey;
            shown[2] = grey;
        }
        shown[3] = 255;
    }
    return difference;
}

}  // namespace pim::golden
