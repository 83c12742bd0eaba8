#pragma once
// How this build and this process run: a development build or a release, and whether the game
// is playing or a tool has it stopped.

namespace engine::platform {

// True when compiled with PIM_DEVELOPMENT=1 (debug output and assertions compiled in).
constexpr bool IsDevelopmentBuild() {
#if defined(PIM_DEVELOPMENT) && PIM_DEVELOPMENT
    return true;
#else
    return false;
#endif
}

// True while the game is playing, which is always the case in the game itself. A tool that
// loads scenes without running them (an inspector, a content checker) sets it to false; code
// that would create scene objects on first use asks this first. Process-wide, main thread only.
bool IsPlaying();
void SetPlaying(bool playing);

}  // namespace engine::platform
