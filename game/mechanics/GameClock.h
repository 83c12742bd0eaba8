#pragma once

// The game clock the mechanics measure their waits with: scaled game time in seconds, which
// inside a physics step is the physics clock.

#include "engine/core/Engine.h"

namespace Pim {

inline double GameNow() {
    return engine::Engine::Current().Time().Time();
}

}  // namespace Pim
