#pragma once
// A handle to one voice of the audio service. It is valid while the voice sounds (or waits for
// its delay); once the voice finished, was stopped, or the service is gone, every query reads
// as finished and every command does nothing. Copying a handle is cheap.
#include <functional>
#include <memory>

#include "engine/audio/IAudioBackend.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Event.h"

namespace engine::audio {

class AudioService;
namespace detail {
struct VoiceTable;
}

class VoiceHandle {
public:
    VoiceHandle() = default;

    VoiceId Id() const { return id; }
    // True while the voice sounds or waits for its delay.
    bool IsPlaying() const;
    // True while it plays through the back end; false for the silent stand-in of a spoken line
    // that could not sound (AudioService::Speak) and once it is done.
    bool IsHeard() const;

    float Volume() const;  // the voice's own volume, before variation and bus levels; 0 if done
    void SetVolume(float volume);
    float Pitch() const;  // 0 once done
    void SetPitch(float pitch);
    // The variation's own pitch, which the voice started with.
    float OriginalPitch() const;
    // The group's random ranges; none when the group draws no such offset (or the voice is done).
    std::optional<FloatRange> RandomVolumeRange() const;
    std::optional<FloatRange> RandomPitchRange() const;
    void SetPan(float pan);
    // Ends the voice now; its finished listeners are called before this returns.
    void Stop();
    // Fades the voice out over `seconds`; it reports finished when the fade has ended.
    void FadeOut(float seconds = 0.5F);

    // Calls `listener` once the voice finished or was stopped. 0 (and no call) when the voice is
    // already done.
    EventToken SubscribeFinished(std::function<void(VoiceHandle)> listener);
    void UnsubscribeFinished(EventToken token);

    friend bool operator==(const VoiceHandle& a, const VoiceHandle& b) { return a.id == b.id; }

private:
    friend class AudioService;
    VoiceHandle(std::weak_ptr<detail::VoiceTable> table, VoiceId id)
        : table(std::move(table)), id(id) {}

    std::weak_ptr<detail::VoiceTable> table;
    VoiceId id = 0;
};

// What a play request returns: the voice when one started.
struct PlayResult {
    std::optional<VoiceHandle> Voice;
    bool Started() const { return Voice.has_value(); }
};

}  // namespace engine::audio
