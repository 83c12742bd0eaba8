/*
 * Gives the audio listener's transform, searching again on each call for which the kept reference
 * is null.
 */
#include "game/audio/SceneListener.h"

#include "engine/core/Find.h"

namespace Pim::Audio {

engine::Transform* SceneListener::Find() {
    if (listener.Get() == nullptr) {
        listener = engine::FindObjectOfType<engine::audio::AudioListener>();
    }
    engine::audio::AudioListener* found = listener.Get();
    return found != nullptr ? &found->GetTransform() : nullptr;
}

}  // namespace Pim::Audio
