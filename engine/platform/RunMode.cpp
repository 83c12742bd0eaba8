#include "engine/platform/RunMode.h"

namespace engine::platform {
namespace {

// The one process-wide run flag; see RunMode.h.
bool playing = true;

}  // namespace

bool IsPlaying() {
    return playing;
}

void SetPlaying(bool isPlaying) {
    playing = isPlaying;
}

}  // namespace engine::platform
