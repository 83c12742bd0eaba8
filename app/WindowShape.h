#pragma once
// The game window's size limits and its icon.

#include <optional>

#include <glm/vec2.hpp>

struct SDL_Surface;
struct SDL_Window;

namespace pim::app {

// The smallest window the menus are laid out for, pixels. Below it the profile tiles and the
// rename panel no longer fit beside each other.
constexpr glm::ivec2 MIN_WINDOW_SIZE{480, 320};
// The opening size when none is asked for: 16:9, and with a title bar it still fits a
// 1280 x 720 screen.
constexpr glm::ivec2 DEFAULT_WINDOW_SIZE{1200, 675};
// The most any side may be, pixels: an off-screen frame of this size still fits in memory.
constexpr int MAX_WINDOW_SIDE = 8192;
// Room left on the screen for the title bar and the frame of a window.
constexpr int WINDOW_DECORATION_PIXELS = 40;

// The size to open a window of `wanted` pixels with on a screen whose usable area is `usable`
// (none when unknown): shrunk, keeping its shape, until it and its title bar fit there, and never
// below MIN_WINDOW_SIZE.
glm::ivec2 FitWindowSize(const glm::ivec2& wanted, const std::optional<glm::ivec2>& usable);

// The window's icon, drawn from shapes: a 32 x 32 surface the caller frees with SDL_FreeSurface,
// or null when SDL cannot make one. The corners are transparent.
SDL_Surface* MakeWindowIcon();

// Gives `window` its minimum size and its icon, and the size `wanted` fitted to the usable area
// of the screen it opened on (FitWindowSize), centred there.
void ShapeWindow(SDL_Window& window, const glm::ivec2& wanted);

}  // namespace pim::app
