/*
 * Both lengths go through Size, which asks the current render system on each call and keeps no
 * copy.
 */
#include "engine/render/Screen.h"

#include "engine/render/RenderSystem.h"

namespace engine::render {

glm::ivec2 Screen::Size() {
    return RenderSystem::HasCurrent() ? RenderSystem::Current().ScreenSize() : FALLBACK_SIZE;
}

int Screen::Width() {
    return Size().x;
}

int Screen::Height() {
    return Size().y;
}

}  // namespace engine::render
