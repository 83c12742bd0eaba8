#pragma once

// SoundArea: an area that hums when the listener comes near. Each physics step a child object
// "Sound" (made on first need) moves to the point of the object's BoxCollider2D box closest to the
// listener (the listener's own position when it is inside); within MinDistanceToActivate of the
// listener Sound plays following that child at Strength, and farther away it stops. Without a
// listener in the scene it warns "No audio listener in scene" each step and plays nothing.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "game/audio/SceneListener.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Audio {

class SoundArea : public Utils::CustomComponent {
public:
    // Metres.
    float MinDistanceToActivate = 20.0F;
    float Strength = 1.0F;
    SoundClip Sound;

    // The child the sound follows, or null before the first step.
    engine::Transform* SoundSource() const { return soundSource.Get(); }

    static void Reflect(engine::TypeBuilder<SoundArea>& type);

protected:
    void FixedUpdate() override;
    void OnDisable() override;

private:
    SceneListener listener;
    engine::Ref<engine::physics2d::BoxCollider2D> box;
    engine::Ref<engine::Transform> soundSource;
};

}  // namespace Pim::Audio
