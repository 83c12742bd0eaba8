#pragma once
// The mixer's exposed parameters: named floats (bus levels in decibels, by convention) that the
// game reads and writes by name. Only parameters the sound library exposes exist; asking for any
// other name fails and changes nothing.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine::audio {

class AudioMixer {
public:
    // Makes `name` an exposed parameter with `value` (replacing an earlier value).
    void Expose(std::string name, float value);
    bool HasParameter(std::string_view name) const;
    // False (and `value` untouched) when no such parameter is exposed.
    bool GetFloat(std::string_view name, float& value) const;
    // False when no such parameter is exposed.
    bool SetFloat(std::string_view name, float value);

    // Raised after a parameter changed, with its name.
    Event<const std::string&>& Changed() { return changed; }

    // 10^(dB / 20): the gain a level in decibels gives (0 dB is 1, -80 dB is close to silence).
    static float DecibelsToGain(float decibels);

private:
    std::map<std::string, float, std::less<>> parameters;
    Event<const std::string&> changed;
};

}  // namespace engine::audio
