/*
 * Keeps named float parameters in a map that Expose fills and that lookups and SetFloat never
 * extend.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine::audio {

void AudioMixer::Expose(std::string name, float value) {
    parameters[std::move(name)] = value;
}

bool AudioMixer::HasParameter(std::string_view name) const {
    return parameters.find(name) != parameters.end();
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const auto found = parameters.find(name);
    if (found == parameters.end()) {
        return false;
    }
    value = found->second;
    return true;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    const auto found = parameters.find(name);
    if (found == parameters.end()) {
        return false;
    }
    found->second = value;
    // Raised even when the value is unchanged; Expose, by contrast, raises nothing.
    changed.Invoke(found->first);
    return true;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // 20 dB is a factor of ten: -20 dB gives 0.1.
    return std::pow(10.0F, decibels / 20.0F);
}

}  // namespace engine::audio
