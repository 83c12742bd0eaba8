#pragma once

// AudioListener: where the scene is heard from. Sounds that fade or fall silent with distance
// measure it from the first active listener of the loaded scenes (usually on the main camera).

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class TypeRegistry;
}

namespace engine::audio {

class AudioListener final : public Component {
public:
    PIM_REFLECTABLE(AudioListener);
};

// Registers the audio components with the type registry. Calling it again does nothing.
void RegisterAudioTypes(TypeRegistry& types);

}  // namespace engine::audio
