#pragma once

#include <glm/vec2.hpp>

namespace engine::render {

// The size of the screen the game draws on, in pixels: the render system's target (a window's
// current size, so it follows resizing), or 1280 x 720 when no render system runs.
namespace Screen {
constexpr glm::ivec2 FALLBACK_SIZE{1280, 720};
glm::ivec2 Size();
int Width();
int Height();
}  // namespace Screen

}  // namespace engine::render
