#include "engine/render/Screen.h"

#include "engine/render/RenderSystem.h"

namespace engine::render {

glm::ivec2 Screen::Size() {
    const RenderSystem* system = RenderSystem::Current();
    return system != nullptr ? system->ScreenSize() : FALLBACK_SIZE;
}

int Screen::Width() {
    return Size().x;
}

int Screen::Height() {
    return Size().y;
}

}  // namespace engine::render
