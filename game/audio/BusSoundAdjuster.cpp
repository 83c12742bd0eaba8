/*
 * Shifts a set of mixer parameters by a fixed number of decibels and puts them back on request.
 * OriginalValues holds levels at the same index as their names in BusesToAdjust; enabling and
 * AdjustVolume fill it and RestoreVolume writes it back. Each of the three looks the mixer up
 * afresh and gives up when there is none.
 */
#include "game/audio/BusSoundAdjuster.h"

#include "engine/audio/AudioService.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

PIM_REFLECT(BusSoundAdjuster, "Pim.BusSoundAdjuster",
            .Base<Utils::CustomComponent>()
                .Field("Mixer", &BusSoundAdjuster::Mixer)
                .Tooltip("the sound library asset whose mixer is adjusted; empty for the game's")
                .Field("BusesToAdjust", &BusSoundAdjuster::BusesToAdjust)
                .Field("AdjustVariableBy", &BusSoundAdjuster::AdjustVariableBy)
                .Tooltip("decibels")
                .Method("AdjustVolume", &BusSoundAdjuster::AdjustVolume)
                .Method("RestoreVolume", &BusSoundAdjuster::RestoreVolume));

engine::audio::AudioMixer* BusSoundAdjuster::TheMixer() const {
    engine::audio::AudioService& service = engine::audio::AudioService::Current();
    engine::audio::AudioMixer* mixer = Mixer.Resolve(service);
    if (mixer == nullptr) {
        Warning("no mixer '" + Mixer.Name + "' (the sound library is '" + service.Library().Name +
                "'); nothing adjusted");
    }
    return mixer;
}

// A failed read still returns a number, which keeps the stored levels in step with the list of
// names.
float BusSoundAdjuster::Read(engine::audio::AudioMixer& mixer, const std::string& name) const {
    float value = 0.0F;
    if (!mixer.GetFloat(name, value)) {
        Warning("no exposed mixer parameter '" + name + "'");
    }
    return value;
}

void BusSoundAdjuster::OnEnable() {
    engine::audio::AudioMixer* mixer = TheMixer();
    if (mixer == nullptr) {
        return;
    }
    OriginalValues.clear();
    for (const std::string& name : BusesToAdjust) {
        OriginalValues.push_back(Read(*mixer, name));
    }
}

void BusSoundAdjuster::AdjustVolume() {
    engine::audio::AudioMixer* mixer = TheMixer();
    if (mixer == nullptr) {
        return;
    }
    // Enabling may have found no mixer, or the list may have grown since; the loop writes by index
    // and needs a slot for each name.
    OriginalValues.resize(BusesToAdjust.size(), 0.0F);
    for (std::size_t i = 0; i < BusesToAdjust.size(); ++i) {
        const float current = Read(*mixer, BusesToAdjust[i]);
        OriginalValues[i] = current;
        // A bus at -5 dB with AdjustVariableBy -10 goes to -15, and -5 is what was stored.
        mixer->SetFloat(BusesToAdjust[i], current + AdjustVariableBy);
    }
}

void BusSoundAdjuster::RestoreVolume() {
    engine::audio::AudioMixer* mixer = TheMixer();
    if (mixer == nullptr) {
        return;
    }
    // Names without a stored level are left alone. The levels stay stored, so a second restore
    // writes the same ones.
    for (std::size_t i = 0; i < BusesToAdjust.size() && i < OriginalValues.size(); ++i) {
        mixer->SetFloat(BusesToAdjust[i], OriginalValues[i]);
    }
}

}  // namespace Pim
