#pragma once
// BusSoundAdjuster: lowers named mixer parameters (bus levels, decibels) by AdjustVariableBy and
// restores them, when scene events call it. Enabling it records the current values. Each
// AdjustVolume stores the values it finds before lowering, so two in a row lower twice and a
// following RestoreVolume undoes only the second. A name the mixer does not expose is warned
// about and reads as 0.
#include <string>
#include <vector>

#include "game/framework/CustomComponent.h"

namespace engine::audio {
class AudioMixer;
}

namespace Pim {

class BusSoundAdjuster : public Utils::CustomComponent {
public:
    // The mixer to adjust; null: the current audio service's.
    engine::audio::AudioMixer* Mixer = nullptr;
    std::vector<std::string> BusesToAdjust;
    float AdjustVariableBy = -10.0F;
    std::vector<float> OriginalValues;

    void AdjustVolume();
    void RestoreVolume();

    static void Reflect(engine::TypeBuilder<BusSoundAdjuster>& type);

protected:
    void OnEnable() override;

private:
    engine::audio::AudioMixer& TheMixer() const;
    float Read(const std::string& name) const;
};

}  // namespace Pim
