#pragma once

// The scene's audio listener, as the physics and area sounds measure distances from it: looked
// up once among the loaded scenes on first need and kept while it lives.

#include "engine/audio/AudioListener.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Pim::Audio {

class SceneListener {
public:
    // The listener's transform, or null when the loaded scenes hold none.
    engine::Transform* Find();

private:
    engine::Ref<engine::audio::AudioListener> listener;
};

}  // namespace Pim::Audio
