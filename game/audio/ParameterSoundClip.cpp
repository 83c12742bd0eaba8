#include "game/audio/ParameterSoundClip.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim::Audio {

namespace {

// Below this a play starts no voice (the clip's own threshold), so asking for it would only
// spend a random draw.
constexpr float AUDIBLE = 0.01F;

}  // namespace

PIM_REFLECT(ParameterSoundClip, "Pim.Audio.ParameterSoundClip",
            .Base<Utils::CustomComponent>()
                .Field("Animator", &ParameterSoundClip::Animator)
                .Field("ParameterName", &ParameterSoundClip::ParameterName)
                .Field("ValueToStrength", &ParameterSoundClip::ValueToStrength)
                .Tooltip("strength per unit of the parameter")
                .Field("Clip", &ParameterSoundClip::Clip));

void ParameterSoundClip::Update() {
    const engine::Animator* animator = Animator.Get();
    if (animator == nullptr) {
        return;
    }
    const float raw = std::abs(animator->GetFloat(ParameterName)) * ValueToStrength;
    // NaN reads as silence rather than slipping through the clamp.
    const float strength = std::isfinite(raw) ? std::clamp(raw, 0.0F, 1.0F) : 0.0F;
    const bool changed = strength != lastStrength && lastStrength >= 0.0F;
    const bool restart = strength >= AUDIBLE && !Clip.IsPlaying();
    if (changed || restart) {
        Clip.Play(strength);
        lastStrength = strength;
    }
}

void ParameterSoundClip::OnDisable() {
    Clip.Stop();
    lastStrength = -1.0F;
}

}  // namespace Pim::Audio
