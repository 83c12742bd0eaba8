#pragma once
// The mixer a component adjusts, as a designer names it. The audio service has one mixer: the
// parameters its sound library's data asset exposes. A handle names that mixer by the asset's
// name ("SoundGroups"); an empty handle means the current service's mixer, whatever its asset.
// In content a handle is written as that name, a string.
#include <string>

#include "engine/reflect/FieldTraits.h"

namespace engine::audio {

class AudioMixer;
class AudioService;

struct MixerHandle {
    // The data asset whose mixer is meant; empty for the current service's mixer.
    std::string Name;

    // The mixer of `service` when the handle is empty or names the asset the service's library
    // came from; null when it names another one.
    AudioMixer* Resolve(AudioService& service) const;

    friend bool operator==(const MixerHandle& a, const MixerHandle& b) = default;
};

}  // namespace engine::audio

namespace engine {

// A handle travels as its name, so content and the tweak panel treat it as text.
template <>
struct FieldTraits<audio::MixerHandle> {
    static FieldType Describe() { return detail::Simple<audio::MixerHandle>(FieldKind::String); }
    static Value ToValue(const audio::MixerHandle& value) { return value.Name; }
    static bool FromValue(const Value& value, audio::MixerHandle& out) {
        if (const auto* name = value.Get<std::string>()) {
            out.Name = *name;
            return true;
        }
        return false;
    }
};

}  // namespace engine
