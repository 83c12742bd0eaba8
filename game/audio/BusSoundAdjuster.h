#pragma once
// BusSoundAdjuster: lowers named mixer parameters (bus levels, decibels) by AdjustVariableBy and
// restores them, when scene events call it. Enabling it records the current values. Each
// AdjustVolume stores the values it finds before lowering, so two in a row lower twice and a
// following RestoreVolume undoes only the second. A name the mixer does not expose is warned
// about and reads as 0. A Mixer that names no mixer of the audio service is warned about, and
// nothing is read or changed.
#include <string>
#include <vector>

#include "engine/audio/MixerHandle.h"
#include "game/framework/CustomComponent.h"

namespace Pim {

class BusSoundAdjuster : public Utils::CustomComponent {
public:
    // The mixer to adjust; empty: the current audio service's.
    engine::audio::MixerHandle Mixer;
    std::vector<std::string> BusesToAdjust;
    float AdjustVariableBy = -10.0F;
    std::vector<float> OriginalValues;

    void AdjustVolume();
    void RestoreVolume();

    static void Reflect(engine::TypeBuilder<BusSoundAdjuster>& type);

protected:
    void OnEnable() override;

private:
    // The mixer Mixer names, or null (with a warning) when the audio service has no such mixer.
    engine::audio::AudioMixer* TheMixer() const;
    float Read(engine::audio::AudioMixer& mixer, const std::string& name) const;
};

}  // namespace Pim
