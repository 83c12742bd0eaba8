/*
 * Makes a GL ES 3 context without a window through EGL and shares it among its holders.
 * HeadlessGlContext returns the living context or has MakeHeadless build one on the display from
 * SurfacelessDisplay. The display lasts for the process, while the context goes with its last
 * holder.
 */
#include "engine/render/GlContext.h"

#include <epoxy/egl.h>
#include <string>

#include "engine/core/Log.h"

namespace engine::render {

namespace {

class SurfacelessContext final : public IGlContext {
public:
    SurfacelessContext(EGLDisplay display, EGLContext context)
        : display(display), context(context) {}
    ~SurfacelessContext() override {
        // EGL puts off destroying a context that is still current, so it is released first. The
        // check covers the calling thread only, as currency is per thread.
        if (eglGetCurrentContext() == context) {
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        eglDestroyContext(display, context);
    }

    bool MakeCurrent() override {
        if (eglGetCurrentContext() == context) {
            return true;
        }
        if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE) {
            return true;
        }
        // The flag is not cleared by a later success, so each context logs this at most once.
        if (!failureReported) {
            failureReported = true;
            Log::Error("[Render] cannot make the headless GL context current");
        }
        return false;
    }

private:
    EGLDisplay display;
    EGLContext context;
    bool failureReported = false;
};

// The surfaceless display, initialised on first use; it stays initialised for the process:
// terminating it unloads the driver, which then cannot say what it still holds, and the next
// context would load it again.
EGLDisplay SurfacelessDisplay() {
    // A static's initialiser runs once, so a failure is remembered too: later calls return
    // EGL_NO_DISPLAY without trying again.
    static const EGLDisplay display = [] {
        if (!epoxy_has_egl()) {
            return EGL_NO_DISPLAY;
        }
        EGLDisplay made = EGL_NO_DISPLAY;
        if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
            made = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY,
                                            nullptr);
        } else {
            made = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        }
        EGLint major = 0;
        EGLint minor = 0;
        if (made == EGL_NO_DISPLAY || eglInitialize(made, &major, &minor) != EGL_TRUE) {
            return EGL_NO_DISPLAY;
        }
        return made;
    }();
    return display;
}

std::shared_ptr<IGlContext> MakeHeadless() {
    EGLDisplay display = SurfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        Log::Error("[Render] no EGL display for headless drawing");
        return nullptr;
    }
    // Selects the kind of context eglCreateContext makes on this thread, so it must come before
    // that call.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // eglChooseConfig also succeeds when nothing matches, hence the separate test of the count.
    if (eglChooseConfig(display, configAttributes, &config, 1, &configs) != EGL_TRUE ||
        configs == 0) {
        config = nullptr;  // a context without a config draws into frame buffers alike
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        Log::Error("[Render] cannot make a headless GL ES 3 context (EGL error " +
                   std::to_string(eglGetError()) + ")");
        return nullptr;
    }
    auto made = std::make_shared<SurfacelessContext>(display, context);
    // On failure the shared pointer goes out of scope and its destructor destroys the new context.
    if (!made->MakeCurrent()) {
        return nullptr;
    }
    return made;
}

}  // namespace

bool KeepGlDriverLoaded() {
    return SurfacelessDisplay() != EGL_NO_DISPLAY;
}

std::shared_ptr<IGlContext> HeadlessGlContext() {
    // Weak, so this static does not keep the context alive; once the last holder lets go, the next
    // call builds another. A failed build stores null, so the next call tries again.
    static std::weak_ptr<IGlContext> shared;
    if (auto existing = shared.lock()) {
        return existing;
    }
    auto made = MakeHeadless();
    shared = made;
    return made;
}

}  // namespace engine::render
