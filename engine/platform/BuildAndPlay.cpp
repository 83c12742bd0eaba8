#include "engine/platform/BuildAndPlay.h"

namespace engine::platform {
namespace {

// The one process-wide run flag; see BuildAndPlay.h.
bool playing = true;

}  // namespace

bool IsPlaying() {
    return playing;
}

void SetPlaying(bool isPlaying) {
    playing = isPlaying;
}

}  // namespace engine::platform
