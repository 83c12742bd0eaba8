#pragma once
// What the audio service needs of a sound output: voices by number, started, re-tuned, stopped
// and faded, with the ended ones reported when time advances. The SDL_mixer back end plays them;
// the recording back end only writes them down (tests and headless runs).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine::audio {

using VoiceId = std::uint32_t;

struct VoiceStart {
    std::string Group;
    int Variation = 0;
    std::string File;     // relative to the content folder
    float Volume = 1.0F;  // final gain: voice volume x variation volume x bus level
    float Pitch = 1.0F;
    float DelaySeconds = 0.0F;
    std::optional<glm::vec3> Position;  // none: unpositioned
    // The recording's length when the library knows it, seconds; 0 unknown.
    double Seconds = 0.0;
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    // False when the voice cannot play (file missing, no free channel, no device).
    virtual bool Start(VoiceId voice, const VoiceStart& start) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    // -1 is full left, 0 the middle, 1 full right.
    virtual void SetPan(VoiceId voice, float pan) = 0;
    virtual void SetPosition(VoiceId voice, const glm::vec3& position) = 0;
    // Ends the voice now; it is not reported by Advance afterwards.
    virtual void Stop(VoiceId voice) = 0;
    // Fades the voice to silence over `seconds`; Advance reports it when it has ended.
    virtual void FadeOut(VoiceId voice, float seconds) = 0;
    // Moves the back end's clock on by `seconds` and appends the voices that ended by themselves.
    virtual void Advance(double seconds, std::vector<VoiceId>& ended) = 0;
};

}  // namespace engine::audio
