/*
 * Decides how large the game window opens and draws its icon in code. ShapeWindow ties the parts
 * together: it asks SDL for the usable screen area, lets FitWindowSize do the arithmetic, then
 * resizes the window only if needed and hands it the icon. FitWindowSize makes no SDL calls, so it
 * can be used without a window.
 */
#include "app/WindowShape.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <glm/common.hpp>

namespace pim::app {

glm::ivec2 FitWindowSize(const glm::ivec2& wanted, const std::optional<glm::ivec2>& usable) {
    glm::ivec2 size = glm::clamp(wanted, MIN_WINDOW_SIZE, glm::ivec2(MAX_WINDOW_SIDE));
    // An area with a zero or negative side is treated like an unknown one: only the fixed limits
    // apply.
    if (usable && usable->x > 0 && usable->y > 0) {
        const glm::vec2 room(static_cast<float>(usable->x),
                             static_cast<float>(usable->y - WINDOW_DECORATION_PIXELS));
        // One factor for both sides keeps the shape, and the 1 stops small windows from growing.
        // Wanting 1600 x 1200 on a usable 1280 x 640 leaves room for 1280 x 600, so the factor is
        // 0.5 and the result 800 x 600.
        const float shrink = std::min(
            {1.0F, room.x / static_cast<float>(size.x), room.y / static_cast<float>(size.y)});
        if (shrink < 1.0F) {
            size = glm::ivec2(glm::floor(glm::vec2(size) * shrink));
        }
    }
    // Shrinking can go below the minimum, which wins even if the window then exceeds the screen.
    return glm::max(size, MIN_WINDOW_SIZE);
}

namespace {

constexpr int ICON_SIDE = 32;

// A rounded square of the menu's sky blue with a sun-yellow ball on it: the game's tile and ball.
Uint32 IconPixel(const SDL_PixelFormat& format, int x, int y) {
    const float cx = static_cast<float>(x) + 0.5F;
    const float cy = static_cast<float>(y) + 0.5F;
    constexpr float RADIUS = 7.0F;  // of the square's corners
    // Distance to the nearest point of the inner square from 7 to 25 rounds only the corners:
    // pixel (0, 0) is about 9.2 away and transparent, pixel (0, 16) is 6.5 away and filled.
    const float nearestX = std::clamp(cx, RADIUS, ICON_SIDE - RADIUS);
    const float nearestY = std::clamp(cy, RADIUS, ICON_SIDE - RADIUS);
    if (std::hypot(cx - nearestX, cy - nearestY) > RADIUS) {
        return SDL_MapRGBA(&format, 0, 0, 0, 0);
    }
    if (std::hypot(cx - 16.0F, cy - 15.0F) <= 9.0F) {
        return SDL_MapRGBA(&format, 0xFF, 0xC9, 0x3C, 0xFF);
    }
    return SDL_MapRGBA(&format, 0x4F, 0xA3, 0xE0, 0xFF);
}

}  // namespace

SDL_Surface* MakeWindowIcon() {
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, ICON_SIDE, ICON_SIDE, 32, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) {
        return nullptr;
    }
    SDL_LockSurface(icon);
    for (int y = 0; y < ICON_SIDE; ++y) {
        // The pitch is in bytes and may include padding, so rows are stepped in bytes before the
        // cast.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(icon->pixels) + y * icon->pitch);
        for (int x = 0; x < ICON_SIDE; ++x) {
            row[x] = IconPixel(*icon->format, x, y);
        }
    }
    SDL_UnlockSurface(icon);
    return icon;
}

void ShapeWindow(SDL_Window& window, const glm::ivec2& wanted) {
    SDL_SetWindowMinimumSize(&window, MIN_WINDOW_SIZE.x, MIN_WINDOW_SIZE.y);
    std::optional<glm::ivec2> usable;
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(&window);
    if (display >= 0 && SDL_GetDisplayUsableBounds(display, &bounds) == 0) {
        usable = glm::ivec2(bounds.w, bounds.h);
    }
    const glm::ivec2 size = FitWindowSize(wanted, usable);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(&window, &width, &height);
    if (size != glm::ivec2(width, height)) {
        SDL_SetWindowSize(&window, size.x, size.y);
        SDL_SetWindowPosition(&window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
    if (SDL_Surface* icon = MakeWindowIcon()) {
        SDL_SetWindowIcon(&window, icon);  // SDL keeps its own copy
        SDL_FreeSurface(icon);
    }
}

}  // namespace pim::app
