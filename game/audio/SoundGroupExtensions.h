#pragma once
// SoundGroupExtensions: one-line sound calls for any code. Every operation does nothing (and
// reports nothing) when the name is missing or blank, that is empty after trimming white space.
// The plays here are not tracked: they play once, and only PlaySoundGroupAndRemember hands the
// voice back.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/audio/VoiceHandle.h"

namespace engine {
class Transform;
}

namespace Pim::Utils {

class SoundGroupExtensions {
public:
    using Name = std::optional<std::string_view>;

    // Once at full volume after `delaySeconds`, unpositioned.
    static void PlaySoundGroup(Name name, float delaySeconds = 0.0F);
    // PlaySoundGroup for each non-blank name.
    static void PlaySoundGroup(std::span<const std::string> names, float delaySeconds = 0.0F);
    // As PlaySoundGroup; a voice that started is panned to `pan` (-1 left .. 1 right).
    static void PlaySoundGroup2DAtPan(Name name, float pan, float delaySeconds = 0.0F);
    // As PlaySoundGroup, returning what the service returned (empty for a blank name).
    static engine::audio::PlayResult PlaySoundGroupAndRemember(Name name,
                                                               float delaySeconds = 0.0F);
    // Stops every voice of the group at once.
    static void StopPlayingSoundGroup(Name name);
    // Fades every voice of the group out over `fadeSeconds`.
    static void StopPlayingSoundGroup(Name name, float fadeSeconds);
    // Once, following `transform`, at `volume`.
    static void PlaySoundGroup3D(Name name, const engine::Transform& transform, float volume);
    // Once at `point`, full volume.
    static void PlaySoundGroup3DAtPosition(Name name, const glm::vec3& point);
    // Once at `point`, at `volume`.
    static void PlaySoundGroup3DAtPosition(Name name, const glm::vec3& point, float volume);
    static void StartPlaylist(Name playlist);
    // Starts the named playlist unless it is the one playing already.
    static void ChangePlaylist(Name playlist);

    // Missing, or nothing but white space.
    static bool IsBlank(Name name);
};

}  // namespace Pim::Utils
