/*
 * Opens an SDL window with its GL context and shows finished frames in it. Create sets up the
 * video subsystem, the window and the context in that order, undoing the earlier steps when a
 * later one fails, and the destructor takes them down in reverse. Present copies the target's
 * frame buffer to the window and swaps.
 */
#include "engine/render/WindowTarget.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <string>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"

namespace engine::render {

std::unique_ptr<WindowTarget> WindowTarget::Create(const WindowSettings& settings) {
    // Under X11, EGL rather than GLX, so every context of the process (windows and the headless
    // one) is reached through the same GL loader path.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    KeepGlDriverLoaded();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("[Render] no video: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window =
        SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(settings.Width, 1), std::max(settings.Height, 1),
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
    if (window == nullptr) {
        Log::Error(std::string("[Render] cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        Log::Error(std::string("[Render] cannot make a GL ES 3 context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The interval applies to the current context, which SDL_GL_CreateContext has just made this
    // one.
    SDL_GL_SetSwapInterval(settings.VerticalSync ? 1 : 0);
    return std::unique_ptr<WindowTarget>(new WindowTarget(window, context));
}

WindowTarget::WindowTarget(SDL_Window* window, void* context) : window(window), context(context) {}

WindowTarget::~WindowTarget() {
    // This comes first, while the context still exists; the context in turn goes before its
    // window.
    ReleaseGl();
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowTarget::MakeCurrent() {
    // Both are compared, because a context can be current with a different window.
    if (SDL_GL_GetCurrentContext() == context && SDL_GL_GetCurrentWindow() == window) {
        return true;
    }
    return SDL_GL_MakeCurrent(window, context) == 0;
}

glm::ivec2 WindowTarget::Size() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    // Falls back to the window's own size, and then to 1 x 1, so that callers never get an empty
    // size.
    if (width <= 0 || height <= 0) {
        SDL_GetWindowSize(window, &width, &height);
    }
    return {std::max(width, 1), std::max(height, 1)};
}

void WindowTarget::Present() {
    // Frame buffer 0 is the window itself, so there would be no drawn frame to copy.
    if (!MakeCurrent() || FrameBuffer() == 0) {
        return;
    }
    const glm::ivec2 size = FrameBufferSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FrameBuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both rectangles are the same, so the pixels are copied one to one without scaling.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Points reading and drawing back at the target, so that later GL calls do not reach the
    // window's buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, FrameBuffer());
    SDL_GL_SwapWindow(window);
}

}  // namespace engine::render
