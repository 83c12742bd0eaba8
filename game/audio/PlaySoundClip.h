#pragma once
// PlaySoundClip: plays its SoundClip when scene events call it, and on enable with PlayOnAwake
// (at once, or after DelayPlayOnAwake seconds of game time when that is above 0). With
// LocationFor3DSound set the clip follows that transform; otherwise it plays unpositioned.
// Disabling the component stops the clip.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CustomComponent.h"

namespace Pim::Audio {

class PlaySoundClip : public Utils::CustomComponent {
public:
    float DefaultStrength = 1.0F;
    engine::Ref<engine::Transform> LocationFor3DSound;
    bool PlayOnAwake = false;
    // Seconds; 0 or less plays at once.
    float DelayPlayOnAwake = -1.0F;
    SoundClip Clip;

    // With DefaultStrength.
    void PlaySound();
    void PlaySound(float strength);
    void Stop();
    void FadeOut();

    static void Reflect(engine::TypeBuilder<PlaySoundClip>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Pim::Audio
