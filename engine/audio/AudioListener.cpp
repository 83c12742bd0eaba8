/*
 * Ties AudioListener to its reflected name and adds the type to a registry on request.
 */
#include "engine/audio/AudioListener.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine::audio {

PIM_REFLECT(AudioListener, "engine.audio.AudioListener", );

void RegisterAudioTypes(TypeRegistry& types) {
    types.Register<AudioListener>();
}

}  // namespace engine::audio
