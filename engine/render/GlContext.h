#pragma once

#include <memory>

namespace engine::render {

// A GL ES 3 context that a target makes current before it draws or reads back.
class IGlContext {
public:
    virtual ~IGlContext() = default;
    // False, with an error logged once, when the context cannot be made current.
    virtual bool MakeCurrent() = 0;
};

// The process's headless context: EGL's surfaceless platform (Mesa's llvmpipe without a
// display, an X server or /dev/dri), independent of SDL's video driver. Every off-screen target
// shares it; it is made on first use and destroyed with its last holder. Null, with an error
// logged, when the machine offers no GL ES 3.
std::shared_ptr<IGlContext> HeadlessGlContext();

// Keeps the GL driver loaded for the rest of the process (the headless EGL display, initialised
// once and never terminated), so a closed window does not unload the driver under the next
// context and leak checkers can still read what the driver holds. False when there is no EGL.
bool KeepGlDriverLoaded();

}  // namespace engine::render
