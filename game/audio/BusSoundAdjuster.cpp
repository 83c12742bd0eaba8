#include "game/audio/BusSoundAdjuster.h"

#include "engine/audio/AudioService.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

PIM_REFLECT(BusSoundAdjuster, "Pim.BusSoundAdjuster",
            .Base<Utils::CustomComponent>()
                .Field("BusesToAdjust", &BusSoundAdjuster::BusesToAdjust)
                .Field("AdjustVariableBy", &BusSoundAdjuster::AdjustVariableBy)
                .Tooltip("decibels")
                .Method("AdjustVolume", &BusSoundAdjuster::AdjustVolume)
                .Method("RestoreVolume", &BusSoundAdjuster::RestoreVolume));

engine::audio::AudioMixer& BusSoundAdjuster::TheMixer() const {
    return Mixer != nullptr ? *Mixer : engine::audio::AudioService::Current().Mixer();
}

float BusSoundAdjuster::Read(const std::string& name) const {
    float value = 0.0F;
    if (!TheMixer().GetFloat(name, value)) {
        Warning("no exposed mixer parameter '" + name + "'");
    }
    return value;
}

void BusSoundAdjuster::OnEnable() {
    OriginalValues.clear();
    for (const std::string& name : BusesToAdjust) {
        OriginalValues.push_back(Read(name));
    }
}

void BusSoundAdjuster::AdjustVolume() {
    OriginalValues.resize(BusesToAdjust.size(), 0.0F);
    for (std::size_t i = 0; i < BusesToAdjust.size(); ++i) {
        const float current = Read(BusesToAdjust[i]);
        OriginalValues[i] = current;
        TheMixer().SetFloat(BusesToAdjust[i], current + AdjustVariableBy);
    }
}

void BusSoundAdjuster::RestoreVolume() {
    for (std::size_t i = 0; i < BusesToAdjust.size() && i < OriginalValues.size(); ++i) {
        TheMixer().SetFloat(BusesToAdjust[i], OriginalValues[i]);
    }
}

}  // namespace Pim
